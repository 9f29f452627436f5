object FormNoPrn: TFormNoPrn
  Left = 200
  Top = 120
  Width = 600
  Height = 420
  Caption = 'Printer Setting not found'
  BorderIcons = []
  BorderStyle = bsDialog
  Position = poScreenCenter
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  Icon.File = 'pravon.ico'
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
      Width = 179
      Height = 13
      Caption = 'Printer setting not found'
      Font.Style = [fsBold]
    end
    object Label2: TLabel
      Left = 32
      Top = 34
      Width = 283
      Height = 13
      Caption = 'There is no printer setting within your PC.'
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
    Width = 335
    Height = 13
    Caption = 'There is no printer setting within your PC. Please '
  end
  object Label4: TLabel
    Left = 296
    Top = 78
    Width = 193
    Height = 13
    Caption = 'install your printer driver'
    Font.Style = [fsBold]
  end
  object Label5: TLabel
    Left = 24
    Top = 96
    Width = 56
    Height = 13
    Caption = 'and then'
  end
  object Label6: TLabel
    Left = 76
    Top = 96
    Width = 263
    Height = 13
    Caption = 'run this Printer Sharing Wizard again'
    Font.Style = [fsBold]
  end
  object Label7: TLabel
    Left = 311
    Top = 96
    Width = 192
    Height = 13
    Caption = 'to complete the installation.'
  end
  object Label8: TLabel
    Left = 24
    Top = 130
    Width = 218
    Height = 13
    Caption = 'Note: You can install the printer'
  end
  object Label9: TLabel
    Left = 24
    Top = 146
    Width = 205
    Height = 13
    Caption = 'driver by add printer wizard or'
  end
  object Label10: TLabel
    Left = 24
    Top = 162
    Width = 205
    Height = 13
    Caption = 'the CD from your printer vendor'
  end
  object Label11: TLabel
    Left = 24
    Top = 178
    Width = 147
    Height = 13
    Caption = 'Click Next to proceed.'
  end
  object Image2: TImage
    Left = 320
    Top = 126
    Width = 120
    Height = 72
    Picture.File = 'addprinter.gif'
  end
  object Label12: TLabel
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
    Enabled = False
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
  object Button2: TButton
    Left = 501
    Top = 352
    Width = 75
    Height = 25
    Caption = 'Cancel'
    TabOrder = 2
    OnClick = Button1Click
  end
end
