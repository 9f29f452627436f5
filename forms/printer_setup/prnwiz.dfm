object PrnWizard: TPrnWizard
  Left = 200
  Top = 120
  Width = 600
  Height = 420
  Caption = 'Printer Settings Setup Wizard'
  BorderIcons = []
  BorderStyle = bsDialog
  Position = poScreenCenter
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  OnShow = FormShow
  object Image1: TImage
    Left = 0
    Top = 0
    Width = 164
    Height = 338
    Picture.File = 'wizard_side.bmp'
  end
  object Panel1: TPanel
    Left = 176
    Top = 12
    Width = 404
    Height = 150
    BevelOuter = bvNone
    Caption = ''
    TabOrder = 4
    object Label1: TLabel
      Left = 4
      Top = 8
      Width = 348
      Height = 13
      Caption = 'This page will help you to setup printer settings for'
    end
    object Label2: TLabel
      Left = 4
      Top = 25
      Width = 335
      Height = 13
      Caption = 'printer sharing driver.We will change the printer  '
    end
    object Label3: TLabel
      Left = 4
      Top = 42
      Width = 368
      Height = 13
      Caption = 'port settings to "Remote Port" on the selected printer .'
    end
    object Label4: TLabel
      Left = 4
      Top = 59
      Width = 348
      Height = 13
      Caption = 'Printing to remote port means printing to the printer'
    end
    object Label5: TLabel
      Left = 4
      Top = 76
      Width = 348
      Height = 13
      Caption = 'sharing server. We will pick up a printer setting for'
    end
    object Label6: TLabel
      Left = 4
      Top = 93
      Width = 368
      Height = 13
      Caption = 'you in this page. If this is not the appropriate printer'
    end
    object Label7: TLabel
      Left = 4
      Top = 110
      Width = 361
      Height = 13
      Caption = ', please click the "More" button  to choose the printer'
    end
    object Label8: TLabel
      Left = 4
      Top = 127
      Width = 82
      Height = 13
      Caption = 'by yourself.'
    end
    object BtnMore: TSpeedButton
      Left = 94
      Top = 123
      Width = 80
      Height = 21
      Caption = 'More...'
      Glyph.File = 'more_glyph.bmp'
      OnClick = BtnMoreClick
    end
  end
  object Image2: TImage
    Left = 180
    Top = 178
    Width = 64
    Height = 64
    Picture.File = 'printer.gif'
  end
  object LblProduct: TLabel
    Left = 256
    Top = 182
    Width = 320
    Height = 13
    Caption = 'LblProduct'
    Font.Style = [fsBold]
  end
  object Label9: TLabel
    Left = 256
    Top = 210
    Width = 251
    Height = 13
    Caption = 'If this is not the appropriate printer'
  end
  object Label10: TLabel
    Left = 256
    Top = 227
    Width = 218
    Height = 13
    Caption = 'Please click "More..." button  to'
  end
  object Label11: TLabel
    Left = 256
    Top = 244
    Width = 121
    Height = 13
    Caption = 'choose by yourself'
  end
  object Bevel1: TBevel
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
  object BtnSet: TButton
    Left = 180
    Top = 352
    Width = 110
    Height = 25
    Caption = 'Ok! Set this One'
    Visible = False
    TabOrder = 3
  end
end
