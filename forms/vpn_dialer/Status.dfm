// The dialling-status window: the entry being dialled, the latest dial line, Cancel and Redial.
object FormStatus: TFormStatus
  Left = 260
  Top = 180
  Width = 352
  Height = 168
  Caption = 'Status'
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  Icon.File = 'tunvia.ico'
  PixelsPerInch = 96
  Position = poOwnerFormCenter
  OnClose = FormClose
  OnCreate = FormCreate
  object Image1: TImage
    Left = 12
    Top = 12
    Width = 48
    Height = 32
    Center = True
    Picture.File = 'error.ico'
  end
  object Image2: TImage
    Left = 12
    Top = 12
    Width = 48
    Height = 32
    Center = True
    Picture.File = 'dialing.gif'
  end
  object LabConnName: TLabel
    Left = 72
    Top = 12
    Width = 260
    Height = 28
    AutoSize = False
    Caption = 'Virtual Private Connection'
    WordWrap = True
  end
  object LabStatus: TLabel
    Left = 72
    Top = 48
    Width = 260
    Height = 40
    AutoSize = False
    Caption = 'Dialing...'
    WordWrap = True
  end
  object bbtnCancel: TBitBtn
    Left = 88
    Top = 100
    Width = 80
    Height = 25
    Caption = '&Cancel'
    Cancel = True
    Glyph.File = 'cancel_glyph.bmp'
    TabOrder = 0
    OnClick = bbtnCancelClick
  end
  object bbtnRedial: TBitBtn
    Left = 176
    Top = 100
    Width = 96
    Height = 25
    Caption = '&Redial'
    Glyph.File = 'redial_glyph.bmp'
    TabOrder = 1
    OnClick = bbtnRedialClick
  end
end
