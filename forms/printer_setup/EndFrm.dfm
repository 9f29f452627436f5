object EndForm: TEndForm
  Left = 200
  Top = 120
  Width = 600
  Height = 420
  Caption = 'Setup Completed'
  BorderIcons = []
  BorderStyle = bsDialog
  Position = poScreenCenter
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  Icon.File = 'pravon.ico'
  OnClose = FormClose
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
    Top = 24
    Width = 309
    Height = 13
    Caption = 'The printer sharing setup is now completed. You'
  end
  object Label2: TLabel
    Left = 180
    Top = 41
    Width = 342
    Height = 13
    Caption = 'can set this printer as default printer or print the'
  end
  object Label3: TLabel
    Left = 180
    Top = 58
    Width = 153
    Height = 13
    Caption = 'test page in this page.'
  end
  object Label4: TLabel
    Left = 180
    Top = 100
    Width = 121
    Height = 13
    Caption = 'Server IP Address:'
  end
  object LblIP: TLabel
    Left = 308
    Top = 100
    Width = 260
    Height = 13
    Caption = 'LblIP'
    Font.Style = [fsBold]
  end
  object Label5: TLabel
    Left = 180
    Top = 122
    Width = 56
    Height = 13
    Caption = 'Printer:'
  end
  object LblPrn: TLabel
    Left = 308
    Top = 122
    Width = 270
    Height = 13
    Caption = 'LblPrn'
    Font.Style = [fsBold]
  end
  object CB_Default: TCheckBox
    Left = 180
    Top = 162
    Width = 300
    Height = 17
    Caption = 'Set this printer as default printer'
    Checked = True
    TabOrder = 3
  end
  object SpeedButton2: TSpeedButton
    Left = 180
    Top = 204
    Width = 140
    Height = 28
    Caption = 'Print test page'
    Glyph.File = 'print_glyph.bmp'
    OnClick = SpeedButton2Click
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
  object Button1: TButton
    Left = 416
    Top = 352
    Width = 75
    Height = 25
    Caption = 'Done'
    TabOrder = 0
    OnClick = Button1Click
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
