object ZaviWizard: TZaviWizard
  Left = 200
  Top = 120
  Width = 600
  Height = 420
  Caption = 'Driver Installation '
  BorderIcons = []
  BorderStyle = bsDialog
  Position = poScreenCenter
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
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
    Top = 20
    Width = 355
    Height = 13
    Caption = 'This page will help you to install the printer sharing'
  end
  object Label2: TLabel
    Left = 180
    Top = 37
    Width = 342
    Height = 13
    Caption = 'driver on your PC. Besides, we will find the printer'
  end
  object Label3: TLabel
    Left = 180
    Top = 54
    Width = 348
    Height = 13
    Caption = 'sharing server for you if it''s active in your LAN. By'
  end
  object Label4: TLabel
    Left = 180
    Top = 71
    Width = 335
    Height = 13
    Caption = 'clicking "More" button , you can config your server'
  end
  object Label5: TLabel
    Left = 180
    Top = 88
    Width = 335
    Height = 13
    Caption = 'IP address manually or pick up one server if there '
  end
  object Label6: TLabel
    Left = 180
    Top = 105
    Width = 212
    Height = 13
    Caption = 'are more than one server on LAN.'
  end
  object BtnMore: TSpeedButton
    Left = 400
    Top = 101
    Width = 80
    Height = 21
    Caption = 'More...'
    Glyph.File = 'more_glyph.bmp'
    OnClick = BtnMoreClick
  end
  object Image2: TImage
    Left = 180
    Top = 140
    Width = 64
    Height = 64
    Picture.File = 'server.gif'
  end
  object LblProduct: TLabel
    Left = 256
    Top = 146
    Width = 220
    Height = 13
    Caption = ''
    Font.Style = [fsBold]
  end
  object LblIP: TLabel
    Left = 256
    Top = 166
    Width = 120
    Height = 13
    Caption = ''
  end
  object LblPrinter: TLabel
    Left = 256
    Top = 186
    Width = 320
    Height = 13
    Caption = ''
  end
  object SB_ERROR: TSpeedButton
    Left = 390
    Top = 161
    Width = 90
    Height = 21
    Caption = 'warning'
    Glyph.File = 'warning_glyph.bmp'
    Hint = 'click me to see details'
    ParentShowHint = False
    ShowHint = True
    Visible = False
    OnClick = SB_ERRORClick
  end
  object PanelNotFound: TPanel
    Left = 180
    Top = 222
    Width = 300
    Height = 104
    BevelOuter = bvLowered
    Caption = ''
    Visible = False
    TabOrder = 4
    object Label7: TLabel
      Left = 10
      Top = 8
      Width = 249
      Height = 13
      Caption = 'If you can see this meesage , this '
      Font.Style = [fsBold]
    end
    object Label8: TLabel
      Left = 10
      Top = 26
      Width = 200
      Height = 13
      Caption = 'means no Server found during'
      Font.Style = [fsBold]
    end
    object Label9: TLabel
      Left = 10
      Top = 44
      Width = 228
      Height = 13
      Caption = 'this search. Please click "More"'
      Font.Style = [fsBold]
    end
    object Label10: TLabel
      Left = 10
      Top = 62
      Width = 214
      Height = 13
      Caption = 'to search again after checking'
      Font.Style = [fsBold]
    end
    object Label11: TLabel
      Left = 10
      Top = 80
      Width = 123
      Height = 13
      Caption = 'all the settings.'
      Font.Style = [fsBold]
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
    TabOrder = 1
    OnClick = BtnBackClick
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
  object Button1: TButton
    Left = 501
    Top = 352
    Width = 75
    Height = 25
    Caption = 'Cancel'
    TabOrder = 2
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 180
    Top = 352
    Width = 75
    Height = 25
    Caption = 'UnInstall'
    Visible = False
    TabOrder = 3
    OnClick = Button2Click
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 1000
    OnTimer = Timer1Timer
  end
end
