object FormHelpInstPrn: TFormHelpInstPrn
  Left = 200
  Top = 120
  Width = 600
  Height = 420
  Caption = 'How to install my printer driver'
  BorderIcons = []
  BorderStyle = bsDialog
  Position = poScreenCenter
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  Icon.File = 'pravon.ico'
  OnShow = FormShow
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 592
    Height = 60
    BevelOuter = bvNone
    Caption = ''
    Color = clWhite
    TabOrder = 5
    object Label1: TLabel
      Left = 16
      Top = 12
      Width = 158
      Height = 13
      Caption = 'Install printer driver'
      Font.Style = [fsBold]
    end
    object Label2: TLabel
      Left = 32
      Top = 34
      Width = 400
      Height = 13
      Caption = 'Please install the printer driver then run this wizard again.'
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
    Width = 426
    Height = 13
    Caption = 'We recommend you to install the printer driver before running our'
  end
  object Label4: TLabel
    Left = 24
    Top = 96
    Width = 465
    Height = 13
    Caption = 'printer sharing setup wizard. You can install the driver by the help of'
  end
  object Label5: TLabel
    Left = 24
    Top = 114
    Width = 433
    Height = 13
    Caption = 'the add printer wizard or the CD came along with your printer. You'
  end
  object Label6: TLabel
    Left = 24
    Top = 132
    Width = 329
    Height = 13
    Caption = 'can click the button below for futhur information.'
  end
  object RbWiz: TRadioButton
    Left = 40
    Top = 170
    Width = 300
    Height = 17
    Caption = 'Install by the add printer wizard'
    TabOrder = 1
    OnEnter = RbWizEnter
  end
  object RbCD: TRadioButton
    Left = 40
    Top = 194
    Width = 300
    Height = 17
    Caption = 'Install by the CD from the printer vendor'
    TabOrder = 2
    OnEnter = RbCDEnter
  end
  object PanelWiz: TPanel
    Left = 40
    Top = 226
    Width = 400
    Height = 44
    BevelOuter = bvNone
    Caption = ''
    Visible = False
    TabOrder = 6
    object Label8: TLabel
      Left = 8
      Top = 6
      Width = 290
      Height = 13
      Caption = 'I want to install the printer driver by the '
    end
    object Label9: TLabel
      Left = 8
      Top = 22
      Width = 134
      Height = 13
      Caption = 'add printer wizard. '
    end
  end
  object PanelCD: TPanel
    Left = 40
    Top = 226
    Width = 400
    Height = 44
    BevelOuter = bvNone
    Caption = ''
    Visible = False
    TabOrder = 7
    object Label10: TLabel
      Left = 8
      Top = 6
      Width = 290
      Height = 13
      Caption = 'I want to install the printer driver by the '
    end
    object Label11: TLabel
      Left = 8
      Top = 22
      Width = 179
      Height = 13
      Caption = 'CD from my printer vendor. '
    end
  end
  object Label7: TLabel
    Left = 24
    Top = 316
    Width = 192
    Height = 13
    Caption = 'Click Next button to proceed.'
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
    TabOrder = 3
    OnClick = BtnBackClick
  end
  object BtnNext: TButton
    Left = 416
    Top = 352
    Width = 75
    Height = 25
    Caption = 'Next >'
    TabOrder = 0
    Enabled = False
    OnClick = BtnNextClick
  end
  object Button1: TButton
    Left = 501
    Top = 352
    Width = 75
    Height = 25
    Caption = 'Cancel'
    TabOrder = 4
    OnClick = Button1Click
  end
end
