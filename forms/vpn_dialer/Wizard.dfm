// The new-connection wizard: five pages with hidden tabs, moved between by the buttons.
object FormWizard: TFormWizard
  Left = 220
  Top = 130
  Width = 488
  Height = 370
  Caption = 'VPN Connection Wizard'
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
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 124
    Height = 304
    BevelOuter = bvLowered
    TabOrder = 1
    object Image1: TImage
      Left = 2
      Top = 2
      Width = 120
      Height = 300
      Picture.File = 'vpn_side.bmp'
    end
  end
  object PageControl1: TPageControl
    Left = 140
    Top = 8
    Width = 334
    Height = 272
    ActivePage = TabSheet1
    TabOrder = 0
    object TabSheet1: TTabSheet
      Caption = 'TabSheet1'
      TabVisible = False
      object Label1: TLabel
        Left = 8
        Top = 12
        Width = 310
        Height = 30
        AutoSize = False
        Caption = 'Type the name you want to use for this connection entry.'
        WordWrap = True
      end
      object Label2: TLabel
        Left = 8
        Top = 60
        Width = 100
        Height = 13
        Caption = 'Connection N&ame:'
      end
      object edtName: TEdit
        Left = 8
        Top = 78
        Width = 310
        Height = 21
        MaxLength = 128
        TabOrder = 0
      end
      object Bevel1: TBevel
        Left = 0
        Top = 258
        Width = 326
        Height = 2
        Shape = bsTopLine
      end
    end
    object TabSheet2: TTabSheet
      Caption = 'TabSheet2'
      TabVisible = False
      object Label3: TLabel
        Left = 8
        Top = 12
        Width = 310
        Height = 30
        AutoSize = False
        Caption = 'Type the host name or IP address of the remote VPN server you want to connect.'
        WordWrap = True
      end
      object Label4: TLabel
        Left = 8
        Top = 60
        Width = 140
        Height = 13
        Caption = '&Host name or IP address:'
      end
      object edtVPN: TEdit
        Left = 8
        Top = 78
        Width = 310
        Height = 21
        MaxLength = 128
        TabOrder = 0
      end
      object Bevel2: TBevel
        Left = 0
        Top = 258
        Width = 326
        Height = 2
        Shape = bsTopLine
      end
    end
    object TabSheet3: TTabSheet
      Caption = 'TabSheet3'
      TabVisible = False
      object Label5: TLabel
        Left = 8
        Top = 12
        Width = 310
        Height = 30
        AutoSize = False
        Caption = 'Type the user name and password required for this connection.'
        WordWrap = True
      end
      object Label6: TLabel
        Left = 8
        Top = 56
        Width = 60
        Height = 13
        Caption = '&User Name:'
      end
      object edtUserName: TEdit
        Left = 96
        Top = 52
        Width = 222
        Height = 21
        TabOrder = 0
      end
      object Label7: TLabel
        Left = 8
        Top = 86
        Width = 60
        Height = 13
        Caption = 'P&assword:'
      end
      object edtPassword: TEdit
        Left = 96
        Top = 82
        Width = 222
        Height = 21
        PasswordChar = '*'
        TabOrder = 1
      end
      object CheckBoxP: TCheckBox
        Left = 8
        Top = 120
        Width = 310
        Height = 17
        Caption = 'Pro&mpt for name and password before dialing'
        Checked = True
        State = cbChecked
        TabOrder = 2
      end
      object Label8: TLabel
        Left = 8
        Top = 146
        Width = 310
        Height = 44
        AutoSize = False
        Caption = 
          'If this option is checked, a dialog box will be displayed before' +
          ' the connection is dialed, prompting for the user name and passw' +
          'ord.'
        WordWrap = True
      end
      object Bevel3: TBevel
        Left = 0
        Top = 258
        Width = 326
        Height = 2
        Shape = bsTopLine
      end
    end
    object TabSheet4: TTabSheet
      Caption = 'TabSheet4'
      TabVisible = False
      object Label9: TLabel
        Left = 8
        Top = 12
        Width = 310
        Height = 30
        AutoSize = False
        Caption = 
          'Specifies whether to dial a connection entry before establishing' +
          ' the virtual private connection.'
        WordWrap = True
      end
      object GroupBox1: TGroupBox
        Left = 8
        Top = 56
        Width = 310
        Height = 88
        Caption = ' First Connect '
        TabOrder = 0
        object CheckBoxFD: TCheckBox
          Left = 12
          Top = 22
          Width = 286
          Height = 17
          Caption = '&Dialing another connection first'
          Checked = True
          State = cbChecked
          TabOrder = 0
          OnClick = CheckBoxFDClick
        end
        object cbFDialing: TComboBox
          Left = 12
          Top = 52
          Width = 194
          Height = 21
          Style = csDropDownList
          TabOrder = 1
          OnChange = cbFDialingChange
        end
        object bbtnAdvA: TBitBtn
          Left = 214
          Top = 50
          Width = 84
          Height = 25
          Caption = 'P&roperties'
                TabOrder = 2
          OnClick = bbtnAdvAClick
        end
      end
      object Bevel4: TBevel
        Left = 0
        Top = 258
        Width = 326
        Height = 2
        Shape = bsTopLine
      end
    end
    object TabSheet5: TTabSheet
      Caption = 'TabSheet5'
      TabVisible = False
      object Label10: TLabel
        Left = 8
        Top = 12
        Width = 310
        Height = 44
        AutoSize = False
        Caption = 
          'You have successfully created a new virtual private networking c' +
          'onnection entry. Click Finish to save this entry.'
        WordWrap = True
      end
      object Label11: TLabel
        Left = 8
        Top = 64
        Width = 310
        Height = 30
        AutoSize = False
        Caption = 'You may connect this entry now by checking the following option.'
        WordWrap = True
      end
      object CheckBoxC: TCheckBox
        Left = 8
        Top = 100
        Width = 310
        Height = 17
        Caption = '&Connect Now'
        Checked = True
        State = cbChecked
        TabOrder = 0
      end
      object Label12: TLabel
        Left = 8
        Top = 132
        Width = 310
        Height = 30
        AutoSize = False
        Caption = 'If you wish to connect the entry later, click Connect on the main window.'
        WordWrap = True
      end
      object Label13: TLabel
        Left = 8
        Top = 168
        Width = 310
        Height = 30
        AutoSize = False
        Caption = 'To modify this connection entry, click Edit on the main window.'
        WordWrap = True
      end
      object Bevel5: TBevel
        Left = 0
        Top = 258
        Width = 326
        Height = 2
        Shape = bsTopLine
      end
    end
  end
  object bbtnHelp: TBitBtn
    Left = 140
    Top = 288
    Width = 76
    Height = 25
    Caption = '&Help'
    Glyph.File = 'help2_glyph.bmp'
    NumGlyphs = 2
    TabOrder = 2
    OnClick = bbtnHelpClick
  end
  object BitBtn1: TBitBtn
    Left = 226
    Top = 288
    Width = 76
    Height = 25
    Caption = '< &Back'
    Glyph.File = 'back_glyph.bmp'
    TabOrder = 3
    OnClick = BitBtn1Click
  end
  object BitBtn2: TBitBtn
    Left = 308
    Top = 288
    Width = 76
    Height = 25
    Caption = '&Next >'
    Glyph.File = 'next_glyph.bmp'
    Layout = blGlyphRight
    TabOrder = 4
    OnClick = BitBtn2Click
  end
  object BitBtn4: TBitBtn
    Left = 308
    Top = 288
    Width = 76
    Height = 25
    Caption = '&Finish'
    Default = True
    Glyph.File = 'finish_glyph.bmp'
    TabOrder = 5
    Visible = False
    OnClick = BitBtn4Click
  end
  object BitBtn3: TBitBtn
    Left = 396
    Top = 288
    Width = 76
    Height = 25
    Caption = '&Cancel'
    Cancel = True
    Glyph.File = 'cancel_glyph.bmp'
    TabOrder = 6
    OnClick = BitBtn3Click
  end
end
