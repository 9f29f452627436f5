// The credentials dialog before a dial: user name, password and whether to keep the password.
object FormDial: TFormDial
  Left = 260
  Top = 180
  Width = 352
  Height = 214
  Caption = 'Connect Virtual Private Network'
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  Icon.File = 'tunvia.ico'
  KeyPreview = True
  PixelsPerInch = 96
  Position = poOwnerFormCenter
  OnKeyDown = FormKeyDown
  object Image1: TImage
    Left = 12
    Top = 12
    Width = 32
    Height = 32
    Picture.File = 'tunvia.ico'
  end
  object LabConnName: TLabel
    Left = 56
    Top = 16
    Width = 276
    Height = 28
    AutoSize = False
    Caption = 'Virtual Private Connection'
    WordWrap = True
  end
  object Label1: TLabel
    Left = 12
    Top = 60
    Width = 60
    Height = 13
    Caption = '&User Name:'
  end
  object edtUserName: TEdit
    Left = 96
    Top = 56
    Width = 236
    Height = 21
    TabOrder = 2
  end
  object Label2: TLabel
    Left = 12
    Top = 88
    Width = 60
    Height = 13
    Caption = 'P&assword:'
  end
  object edtPassword: TEdit
    Left = 96
    Top = 84
    Width = 236
    Height = 21
    PasswordChar = '*'
    TabOrder = 3
  end
  object CheckBoxSP: TCheckBox
    Left = 96
    Top = 114
    Width = 236
    Height = 17
    Caption = '&Save Password'
    TabOrder = 4
  end
  object bbtnDial: TBitBtn
    Left = 88
    Top = 146
    Width = 80
    Height = 25
    Caption = '&Connect'
    Glyph.File = 'connect_glyph.bmp'
    ModalResult = 1
    TabOrder = 0
    OnClick = bbtnDialClick
  end
  object bbtnCancel: TBitBtn
    Left = 176
    Top = 146
    Width = 80
    Height = 25
    Caption = '&Cancel'
    Cancel = True
    Glyph.File = 'cancel_glyph.bmp'
    TabOrder = 1
    OnClick = bbtnCancelClick
  end
end
