object FormHelpWizAddPrn: TFormHelpWizAddPrn
  Left = 200
  Top = 120
  Width = 600
  Height = 420
  Caption = 'Install from the Add Printer Wizard'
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
      Width = 130
      Height = 13
      Caption = 'Add Printer Wizard'
      Font.Style = [fsBold]
    end
    object Label2: TLabel
      Left = 32
      Top = 34
      Width = 264
      Height = 13
      Caption = 'Install the driver by add printer wizard'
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
    Width = 478
    Height = 13
    Caption = 'You can install the printer driver by the help of the Add Printer Wizard.'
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
    Left = 393
    Top = 96
    Width = 56
    Height = 13
    Caption = 'and then'
  end
  object Label7: TLabel
    Left = 24
    Top = 114
    Width = 199
    Height = 13
    Caption = 'launch the add printer wizard.'
  end
  object Label8: TLabel
    Left = 24
    Top = 140
    Width = 199
    Height = 13
    Caption = 'Note: Please select the option'
  end
  object Label9: TLabel
    Left = 24
    Top = 156
    Width = 212
    Height = 13
    Caption = '"Local printer attached to this '
  end
  object Label10: TLabel
    Left = 24
    Top = 172
    Width = 62
    Height = 13
    Caption = 'computer"'
  end
  object Image2: TImage
    Left = 320
    Top = 136
    Width = 120
    Height = 72
    Picture.File = 'localprinter.gif'
  end
  object Label11: TLabel
    Left = 24
    Top = 218
    Width = 173
    Height = 13
    Caption = 'Note: Use  the Remote Port'
  end
  object Label12: TLabel
    Left = 24
    Top = 234
    Width = 205
    Height = 13
    Caption = 'if presented. Otherwise use the'
  end
  object Label13: TLabel
    Left = 24
    Top = 250
    Width = 186
    Height = 13
    Caption = 'LPT1 and run printer sharing'
  end
  object Label14: TLabel
    Left = 24
    Top = 266
    Width = 199
    Height = 13
    Caption = 'sizard again after add printer'
  end
  object Label15: TLabel
    Left = 24
    Top = 282
    Width = 49
    Height = 13
    Caption = 'wizard.'
  end
  object Image3: TImage
    Left = 320
    Top = 214
    Width = 120
    Height = 72
    Picture.File = 'remoteport.gif'
  end
  object Label16: TLabel
    Left = 24
    Top = 316
    Width = 329
    Height = 13
    Caption = 'Click Done button to launch the add printer wizard'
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
