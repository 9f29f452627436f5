object FormHelpCDAddPrn: TFormHelpCDAddPrn
  Left = 200
  Top = 120
  Width = 600
  Height = 420
  Caption = 'Install from the CD came along with your printer'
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
      Width = 137
      Height = 13
      Caption = 'Install from the CD'
      Font.Style = [fsBold]
    end
    object Label2: TLabel
      Left = 32
      Top = 34
      Width = 368
      Height = 13
      Caption = 'Install the driver by the CD came along with the printer'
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
    Caption = 'You can install the printer driver by the CD from your printer vendor.'
  end
  object Label4: TLabel
    Left = 24
    Top = 96
    Width = 199
    Height = 13
    Caption = 'Please click "Done" button to '
  end
  object Label5: TLabel
    Left = 188
    Top = 96
    Width = 242
    Height = 13
    Caption = 'close this printer sharing wizard '
    Font.Style = [fsBold]
  end
  object Label6: TLabel
    Left = 24
    Top = 114
    Width = 56
    Height = 13
    Caption = 'and then'
  end
  object Label7: TLabel
    Left = 76
    Top = 114
    Width = 298
    Height = 13
    Caption = 'Insert the installation CD of the printer.'
    Font.Style = [fsBold]
  end
  object Label8: TLabel
    Left = 24
    Top = 148
    Width = 173
    Height = 13
    Caption = 'Note: Use  the Remote Port'
  end
  object Label9: TLabel
    Left = 24
    Top = 164
    Width = 205
    Height = 13
    Caption = 'if presented. Otherwise use the'
  end
  object Label10: TLabel
    Left = 24
    Top = 180
    Width = 186
    Height = 13
    Caption = 'LPT1 and run printer sharing'
  end
  object Label11: TLabel
    Left = 24
    Top = 196
    Width = 212
    Height = 13
    Caption = 'wizard again after installation.'
  end
  object Image2: TImage
    Left = 320
    Top = 144
    Width = 120
    Height = 72
    Picture.File = 'remoteport.gif'
  end
  object Label12: TLabel
    Left = 24
    Top = 316
    Width = 348
    Height = 13
    Caption = 'Click Done to close the wizard and then insert the CD'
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
