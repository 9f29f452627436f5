object FormHelpLex: TFormHelpLex
  Left = 200
  Top = 120
  Width = 600
  Height = 420
  Caption = 'Config Your Lexmark Printer'
  BorderIcons = []
  BorderStyle = bsDialog
  Position = poScreenCenter
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 592
    Height = 60
    BevelOuter = bvNone
    Caption = ''
    Color = clWhite
    TabOrder = 3
    object Label1: TLabel
      Left = 16
      Top = 12
      Width = 193
      Height = 13
      Caption = 'Config your Lexmark printer'
      Font.Style = [fsBold]
    end
    object Label2: TLabel
      Left = 32
      Top = 34
      Width = 335
      Height = 13
      Caption = 'You should config your Lexmark printer as following'
    end
    object Image1: TImage
      Left = 532
      Top = 6
      Width = 48
      Height = 48
      Picture.File = 'printer.jpg'
    end
  end
  object Bevel1: TBevel
    Left = 0
    Top = 60
    Width = 592
    Height = 2
    Shape = bsTopLine
  end
  object Label3: TLabel
    Left = 24
    Top = 78
    Width = 459
    Height = 13
    Caption = 'Please config your Lexmark printer in order to use the printer sharing'
  end
  object Label4: TLabel
    Left = 24
    Top = 96
    Width = 465
    Height = 13
    Caption = 'function correctly. For Compaq IJ 600 user please also follow the tips '
  end
  object Label5: TLabel
    Left = 24
    Top = 114
    Width = 283
    Height = 13
    Caption = 'below. Because  IJ 600 is OEMed by Lexmark.'
  end
  object Label6: TLabel
    Left = 24
    Top = 148
    Width = 205
    Height = 13
    Caption = 'Please uncheck the "Enable the '
  end
  object Label7: TLabel
    Left = 24
    Top = 164
    Width = 225
    Height = 13
    Caption = 'Bidirectional support". Then click'
  end
  object Label8: TLabel
    Left = 24
    Top = 180
    Width = 101
    Height = 13
    Caption = 'OK to complete.'
  end
  object Image2: TImage
    Left = 320
    Top = 144
    Width = 120
    Height = 72
    Picture.File = 'bidi.gif'
  end
  object Label9: TLabel
    Left = 24
    Top = 316
    Width = 186
    Height = 13
    Caption = 'Click Next button to proceed'
  end
  object Bevel2: TBevel
    Left = 0
    Top = 340
    Width = 592
    Height = 2
    Shape = bsTopLine
  end
  object BtnBack: TButton
    Left = 341
    Top = 352
    Width = 75
    Height = 25
    Caption = '< Back'
    TabOrder = 1
    OnClick = BtnBackClick
  end
  object BtnNext: TButton
    Left = 416
    Top = 352
    Width = 75
    Height = 25
    Caption = 'Next >'
    TabOrder = 0
    OnClick = BtnNextClick
  end
  object Button1: TButton
    Left = 501
    Top = 352
    Width = 75
    Height = 25
    Caption = 'Cancel'
    TabOrder = 2
    OnClick = Button1Click
  end
end
