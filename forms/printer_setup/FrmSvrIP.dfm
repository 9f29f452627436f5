object FormServerIP: TFormServerIP
  Left = 200
  Top = 120
  Width = 400
  Height = 210
  Caption = 'Please Input the Printer Sharing Server IP address'
  BorderIcons = []
  BorderStyle = bsDialog
  Position = poScreenCenter
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  OnShow = FormShow
  object Label1: TLabel
    Left = 24
    Top = 28
    Width = 123
    Height = 13
    Caption = 'Server IP address'
    Font.Style = [fsBold]
  end
  object EdIP: TEdit
    Left = 160
    Top = 24
    Width = 140
    Height = 21
    MaxLength = 15
    TabOrder = 0
  end
  object Label2: TLabel
    Left = 24
    Top = 72
    Width = 303
    Height = 13
    Caption = 'Please input the server''s IP address manually.'
  end
  object Label3: TLabel
    Left = 24
    Top = 90
    Width = 173
    Height = 13
    Caption = 'Press OK button when done.'
  end
  object Bevel1: TBevel
    Left = 0
    Top = 122
    Width = 392
    Height = 2
    Shape = bsTopLine
  end
  object BtnOK: TButton
    Left = 216
    Top = 136
    Width = 75
    Height = 25
    Caption = 'OK'
    TabOrder = 1
    OnClick = BtnOKClick
  end
  object BtnCancel: TButton
    Left = 301
    Top = 136
    Width = 75
    Height = 25
    Caption = 'Cancel'
    TabOrder = 2
    OnClick = BtnCancelClick
  end
end
