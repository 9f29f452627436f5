object FormHelpNetError: TFormHelpNetError
  Left = 200
  Top = 120
  Width = 600
  Height = 420
  Caption = 'Network Setting Error'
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
      Width = 151
      Height = 13
      Caption = 'Network Setting Error'
      Font.Style = [fsBold]
    end
    object Label2: TLabel
      Left = 32
      Top = 34
      Width = 420
      Height = 13
      Caption = 'You are not in the same IP subnet as your printer sharing werver'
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
    Width = 446
    Height = 13
    Caption = 'The printer sharing server is not in the same subnet as your PC.    '
  end
  object Label4: TLabel
    Left = 24
    Top = 96
    Width = 452
    Height = 13
    Caption = 'Please check your PC network configurations or server configurations.'
  end
  object Label5: TLabel
    Left = 24
    Top = 130
    Width = 199
    Height = 13
    Caption = 'Note: Obtain an IP from a DHCP'
  end
  object Label6: TLabel
    Left = 24
    Top = 146
    Width = 212
    Height = 13
    Caption = 'server is a common usage. Please'
  end
  object Label7: TLabel
    Left = 24
    Top = 162
    Width = 199
    Height = 13
    Caption = 'check your TCP/IP settings and'
  end
  object Label8: TLabel
    Left = 24
    Top = 178
    Width = 147
    Height = 13
    Caption = 'run this wizard again.'
  end
  object Image2: TImage
    Left = 320
    Top = 126
    Width = 120
    Height = 72
    Picture.File = 'network.gif'
  end
  object Label9: TLabel
    Left = 24
    Top = 316
    Width = 238
    Height = 13
    Caption = 'Click Done button to end this wizard'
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
    Caption = 'Done'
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
