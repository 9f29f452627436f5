object MainForm: TMainForm
  Left = 200
  Top = 120
  Width = 600
  Height = 420
  Caption = 'Printer Sharing Server Setup Wizard Version 1.22'
  BorderIcons = []
  BorderStyle = bsDialog
  Position = poScreenCenter
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  Icon.File = 'pravon.ico'
  OnClose = FormClose
  OnCreate = FormCreate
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
    Width = 348
    Height = 13
    Caption = 'This wizard helps you to install the printer sharing '
  end
  object Label2: TLabel
    Left = 180
    Top = 41
    Width = 121
    Height = 13
    Caption = 'driver on your PC.'
  end
  object Label3: TLabel
    Left = 180
    Top = 58
    Width = 322
    Height = 13
    Caption = 'Please close other applications or windows before'
  end
  object Label4: TLabel
    Left = 180
    Top = 75
    Width = 316
    Height = 13
    Caption = 'processing with this wizard. If you have jobs in'
  end
  object Label5: TLabel
    Left = 180
    Top = 92
    Width = 303
    Height = 13
    Caption = 'your printer queue. Please also cancel them or'
  end
  object Label6: TLabel
    Left = 180
    Top = 109
    Width = 199
    Height = 13
    Caption = 'wait until the jobs completed.'
  end
  object Label7: TLabel
    Left = 180
    Top = 126
    Width = 160
    Height = 13
    Caption = 'To continue. click Next.'
  end
  object Label8: TLabel
    Left = 180
    Top = 166
    Width = 212
    Height = 13
    Caption = 'We recommend you to install your'
  end
  object Label9: TLabel
    Left = 180
    Top = 183
    Width = 212
    Height = 13
    Caption = 'printer driver before processing'
  end
  object Label10: TLabel
    Left = 180
    Top = 200
    Width = 114
    Height = 13
    Caption = 'with this wizard.'
  end
  object SpeedButton1: TSpeedButton
    Left = 302
    Top = 196
    Width = 64
    Height = 21
    Caption = 'help'
    Glyph.File = 'help_glyph.bmp'
    OnClick = SpeedButton1Click
  end
  object PanelUninstall: TPanel
    Left = 176
    Top = 232
    Width = 404
    Height = 100
    BevelOuter = bvNone
    Caption = ''
    Visible = False
    TabOrder = 3
    object Label11: TLabel
      Left = 4
      Top = 6
      Width = 342
      Height = 13
      Caption = 'If you want to uninstall the printer sharing driver,'
    end
    object Label12: TLabel
      Left = 4
      Top = 23
      Width = 225
      Height = 13
      Caption = 'please click the uninstall button.'
    end
    object Label13: TLabel
      Left = 4
      Top = 50
      Width = 101
      Height = 13
      Caption = 'Driver version:'
    end
    object lblVer: TLabel
      Left = 112
      Top = 50
      Width = 30
      Height = 13
      Caption = '1234'
    end
    object Label14: TLabel
      Left = 4
      Top = 70
      Width = 69
      Height = 13
      Caption = 'Server IP:'
    end
    object lblIP: TLabel
      Left = 112
      Top = 70
      Width = 101
      Height = 13
      Caption = '123.123.123.123'
    end
    object Button2: TButton
      Left = 310
      Top = 58
      Width = 75
      Height = 25
      Caption = 'Uninstall'
      TabOrder = 0
      OnClick = Button2Click
    end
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
    Enabled = False
    TabOrder = 1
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
