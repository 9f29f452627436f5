object FormAskPrn: TFormAskPrn
  Left = 200
  Top = 120
  Width = 600
  Height = 420
  Caption = 'Printer Setting'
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
  object Label1: TLabel
    Left = 180
    Top = 16
    Width = 263
    Height = 13
    Caption = 'We can''t find the appropriate printer'
    Font.Style = [fsBold]
  end
  object Label2: TLabel
    Left = 180
    Top = 34
    Width = 66
    Height = 13
    Caption = 'driver for '
    Font.Style = [fsBold]
  end
  object LblPrn: TLabel
    Left = 248
    Top = 34
    Width = 300
    Height = 13
    Caption = 'LblPrn'
    Font.Style = [fsBold]
  end
  object Label3: TLabel
    Left = 180
    Top = 62
    Width = 361
    Height = 13
    Caption = 'This means that you don''t have the appropriate printer '
  end
  object Label4: TLabel
    Left = 180
    Top = 79
    Width = 381
    Height = 13
    Caption = 'driver in your PC. Please install the printer driver later'
  end
  object Label5: TLabel
    Left = 180
    Top = 96
    Width = 104
    Height = 13
    Caption = 'and set the port to '
  end
  object Label6: TLabel
    Left = 289
    Top = 96
    Width = 80
    Height = 13
    Caption = 'Remote Port'
    Font.Style = [fsBold]
  end
  object Label7: TLabel
    Left = 373
    Top = 96
    Width = 160
    Height = 13
    Caption = 'during the installation.'
  end
  object GroupBox1: TGroupBox
    Left = 180
    Top = 124
    Width = 396
    Height = 64
    Caption = ''
    TabOrder = 3
    object RbInst: TRadioButton
      Left = 12
      Top = 14
      Width = 370
      Height = 17
      Caption = 'I want to install the printer driver'
      TabOrder = 0
      OnEnter = RbInstEnter
    end
    object RbPick: TRadioButton
      Left = 12
      Top = 38
      Width = 370
      Height = 17
      Caption = 'I want to pick an existing printer driver '
      TabOrder = 1
      OnEnter = RbPickEnter
    end
  end
  object PanelInst: TPanel
    Left = 180
    Top = 200
    Width = 396
    Height = 84
    BevelOuter = bvNone
    Caption = ''
    Visible = False
    TabOrder = 4
    object Label8: TLabel
      Left = 8
      Top = 8
      Width = 335
      Height = 13
      Caption = 'I don''t have a driver for the printer model listing'
    end
    object Label9: TLabel
      Left = 8
      Top = 26
      Width = 238
      Height = 13
      Caption = 'above. I want to install the driver.'
    end
    object Label10: TLabel
      Left = 8
      Top = 44
      Width = 192
      Height = 13
      Caption = 'Click Next button to proceed.'
    end
  end
  object PanelPick: TPanel
    Left = 180
    Top = 200
    Width = 396
    Height = 84
    BevelOuter = bvNone
    Caption = ''
    Visible = False
    TabOrder = 5
    object Label11: TLabel
      Left = 8
      Top = 4
      Width = 329
      Height = 13
      Caption = 'There is a driver in this PC for the printer model'
    end
    object Label12: TLabel
      Left = 8
      Top = 22
      Width = 322
      Height = 13
      Caption = 'list above which I am sure. I want to pick it out'
    end
    object Label13: TLabel
      Left = 8
      Top = 40
      Width = 69
      Height = 13
      Caption = 'by myself.'
    end
    object Label14: TLabel
      Left = 8
      Top = 58
      Width = 192
      Height = 13
      Caption = 'Click Next button to proceed.'
    end
  end
  object Bevel1: TBevel
    Left = 0
    Top = 340
    Width = 592
    Height = 2
    Shape = bsTopLine
  end
  object Button2: TButton
    Left = 341
    Top = 352
    Width = 75
    Height = 25
    Caption = '< Back'
    TabOrder = 1
    OnClick = Button2Click
  end
  object BtnNext: TButton
    Left = 416
    Top = 352
    Width = 75
    Height = 25
    Caption = 'Next >'
    Enabled = False
    TabOrder = 0
    OnClick = BtnNextClick
  end
  object Button3: TButton
    Left = 501
    Top = 352
    Width = 75
    Height = 25
    Caption = 'Cancel'
    TabOrder = 2
    OnClick = Button3Click
  end
end
