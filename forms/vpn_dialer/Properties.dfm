// The entry properties dialog: name, credentials, prompt option, first-dial entry and the
// default-entry choice.
object FormProperties: TFormProperties
  Left = 240
  Top = 140
  Width = 382
  Height = 361
  Caption = 'Properties'
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  Icon.File = 'tunvia.ico'
  KeyPreview = True
  PixelsPerInch = 96
  Position = poMainFormCenter
  OnActivate = FormActivate
  OnKeyDown = FormKeyDown
  OnShow = FormShow
  object Label1: TLabel
    Left = 12
    Top = 16
    Width = 90
    Height = 13
    Caption = 'Connection &Name:'
  end
  object edtName: TEdit
    Left = 108
    Top = 12
    Width = 160
    Height = 21
    MaxLength = 128
    TabOrder = 0
  end
  object bbtnAdv: TBitBtn
    Left = 276
    Top = 10
    Width = 84
    Height = 25
    Caption = '&Properties'
    TabOrder = 1
    OnClick = bbtnAdvClick
  end
  object GroupBox2: TGroupBox
    Left = 12
    Top = 44
    Width = 348
    Height = 100
    Caption = ' Dialing Options '
    TabOrder = 2
    object Label2: TLabel
      Left = 12
      Top = 24
      Width = 60
      Height = 13
      Caption = '&User Name:'
    end
    object edtUserName: TEdit
      Left = 96
      Top = 20
      Width = 240
      Height = 21
      TabOrder = 0
    end
    object Label3: TLabel
      Left = 12
      Top = 52
      Width = 60
      Height = 13
      Caption = 'P&assword:'
    end
    object edtPassword: TEdit
      Left = 96
      Top = 48
      Width = 240
      Height = 21
      PasswordChar = '*'
      TabOrder = 1
    end
    object CheckBoxP: TCheckBox
      Left = 12
      Top = 76
      Width = 324
      Height = 17
      Caption = 'Pro&mpt for name and password before dialing'
      TabOrder = 2
    end
  end
  object GroupBox1: TGroupBox
    Left = 12
    Top = 152
    Width = 348
    Height = 84
    Caption = ' First Connect '
    TabOrder = 3
    object CheckBoxFD: TCheckBox
      Left = 12
      Top = 20
      Width = 324
      Height = 17
      Caption = '&Dialing another connection first'
      Checked = True
      State = cbChecked
      TabOrder = 0
      OnClick = CheckBoxFDClick
    end
    object cbFDialing: TComboBox
      Left = 12
      Top = 48
      Width = 232
      Height = 21
      Style = csDropDownList
      TabOrder = 1
      OnChange = cbFDialingChange
    end
    object bbtnAdvA: TBitBtn
      Left = 252
      Top = 46
      Width = 84
      Height = 25
      Caption = 'P&roperties'
        TabOrder = 2
      OnClick = bbtnAdvAClick
    end
  end
  object CheckBoxDefault: TCheckBox
    Left = 12
    Top = 246
    Width = 348
    Height = 17
    Caption = 'Au&to connect to this connection when opened'
    TabOrder = 4
  end
  object bbtnOK: TBitBtn
    Left = 104
    Top = 282
    Width = 80
    Height = 25
    Caption = '&OK'
    Default = True
    Glyph.File = 'ok_glyph.bmp'
    TabOrder = 5
    OnClick = bbtnOKClick
  end
  object bbtnCancel: TBitBtn
    Left = 192
    Top = 282
    Width = 80
    Height = 25
    Caption = '&Cancel'
    Cancel = True
    Glyph.File = 'cancel_glyph.bmp'
    TabOrder = 6
    OnClick = bbtnCancelClick
  end
  object bbtnHelp: TBitBtn
    Left = 280
    Top = 282
    Width = 80
    Height = 25
    Caption = '&Help'
    Glyph.File = 'help2_glyph.bmp'
    NumGlyphs = 2
    TabOrder = 7
    OnClick = bbtnHelpClick
  end
  // The credentials step that OK and "&Properties" run; never shown.
  object btnSaveEntry: TButton
    Left = 12
    Top = 282
    Width = 75
    Height = 25
    Caption = 'Sa&ve'
    TabStop = False
    Visible = False
    OnClick = btnSaveEntryClick
  end
end
