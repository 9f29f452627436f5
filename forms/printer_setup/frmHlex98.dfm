object FormHelpLex98: TFormHelpLex98
  Left = 200
  Top = 120
  Width = 600
  Height = 420
  Caption = 'Information for Windows 98 user'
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
      Width = 221
      Height = 13
      Caption = 'Information for Windows 98 user'
      Font.Style = [fsBold]
    end
    object Label2: TLabel
      Left = 32
      Top = 34
      Width = 381
      Height = 13
      Caption = 'If you are using Lexmark under Windows 98 then watch here.'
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
    Width = 420
    Height = 13
    Caption = 'When printing with Lexmark printer under Windows 98. Here is one'
  end
  object Label4: TLabel
    Left = 24
    Top = 96
    Width = 452
    Height = 13
    Caption = 'thing you need to know. When you try to print the job to your printer'
  end
  object Label5: TLabel
    Left = 24
    Top = 114
    Width = 342
    Height = 13
    Caption = 'sharing server , sometimes it will fail because you '
  end
  object Label6: TLabel
    Left = 303
    Top = 114
    Width = 109
    Height = 13
    Caption = 'can not create '
    Font.Style = [fsBold]
  end
  object Label7: TLabel
    Left = 24
    Top = 132
    Width = 193
    Height = 13
    Caption = 'connection with the server.'
    Font.Style = [fsBold]
  end
  object Label8: TLabel
    Left = 196
    Top = 132
    Width = 218
    Height = 13
    Caption = 'The Lexmark printer utility will '
  end
  object Label9: TLabel
    Left = 368
    Top = 132
    Width = 39
    Height = 13
    Caption = 'crash'
    Font.Style = [fsBold]
  end
  object Label10: TLabel
    Left = 24
    Top = 150
    Width = 283
    Height = 13
    Caption = 'when you cann''t connect to the server. Just'
  end
  object Label11: TLabel
    Left = 266
    Top = 150
    Width = 46
    Height = 13
    Caption = 'ignore'
    Font.Style = [fsBold]
  end
  object Label12: TLabel
    Left = 309
    Top = 150
    Width = 95
    Height = 13
    Caption = 'this error and'
  end
  object Label13: TLabel
    Left = 24
    Top = 168
    Width = 348
    Height = 13
    Caption = 'print again when you can connect to the server again.'
  end
  object Label14: TLabel
    Left = 24
    Top = 200
    Width = 199
    Height = 13
    Caption = 'The Lexmark utility will crash'
  end
  object Label15: TLabel
    Left = 24
    Top = 216
    Width = 225
    Height = 13
    Caption = 'when you cann''t connect to server.'
  end
  object Label16: TLabel
    Left = 24
    Top = 232
    Width = 218
    Height = 13
    Caption = 'Just ignore this error and go on.'
  end
  object Image2: TImage
    Left = 320
    Top = 196
    Width = 120
    Height = 72
    Picture.File = 'lexcrash.gif'
  end
  object Label17: TLabel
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
end
