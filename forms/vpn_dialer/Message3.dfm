// The question before dialling a first-dial entry.
object FormMessage3: TFormMessage3
  Left = 260
  Top = 180
  Width = 380
  Height = 176
  Caption = 'Initial Connection'
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  PixelsPerInch = 96
  Position = poOwnerFormCenter
  OnClose = FormClose
  object Image1: TImage
    Left = 12
    Top = 12
    Width = 32
    Height = 32
    Picture.File = 'question.ico'
  end
  object Label1: TLabel
    Left = 56
    Top = 12
    Width = 304
    Height = 56
    AutoSize = False
    Caption = 
      'To connect to "Virtual Private Connection", you must first be co' +
      'nnected to "Dial-up ISP". Do you want to connect to "Dial-up ISP' +
      '" now?'
    WordWrap = True
  end
  object CheckBox1: TCheckBox
    Left = 56
    Top = 76
    Width = 304
    Height = 17
    Caption = '&Do not display this remider again.'
    TabOrder = 2
  end
  object bbtnYes: TBitBtn
    Left = 100
    Top = 106
    Width = 80
    Height = 25
    Caption = '&Yes'
    Default = True
    Glyph.File = 'ok_glyph.bmp'
    ModalResult = 6
    TabOrder = 0
    OnClick = bbtnYesClick
  end
  object bbtnNo: TBitBtn
    Left = 192
    Top = 106
    Width = 80
    Height = 25
    Caption = '&No'
    Cancel = True
    Glyph.File = 'cancel_glyph.bmp'
    ModalResult = 7
    TabOrder = 1
    OnClick = bbtnNoClick
  end
end
