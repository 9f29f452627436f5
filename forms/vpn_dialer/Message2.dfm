// Warning: Virtual Private Networking and Dial-Up Networking are missing.
object FormMessage2: TFormMessage2
  Left = 260
  Top = 180
  Width = 460
  Height = 236
  Caption = 'Warning'
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  PixelsPerInch = 96
  Position = poMainFormCenter
  object Image1: TImage
    Left = 12
    Top = 12
    Width = 32
    Height = 32
    Picture.File = 'warning.ico'
  end
  object Label1: TLabel
    Left = 56
    Top = 12
    Width = 384
    Height = 42
    AutoSize = False
    Caption = 
      'To establish a VPN connection in Windows 98/Me, you must have th' +
      'e Virtual Private Networking and Dial-Up Networking installed on' +
      ' your system.'
    WordWrap = True
  end
  object Label3: TLabel
    Left = 56
    Top = 60
    Width = 384
    Height = 56
    AutoSize = False
    Caption = 
      'If you have installed those compoment and you still get this err' +
      'or message, your previous installation does not properly install' +
      '. Please remove and then reinstall.'
    WordWrap = True
  end
  object Label2: TLabel
    Left = 56
    Top = 124
    Width = 24
    Height = 13
    Caption = 'See:'
  end
  object LabInstall: TLabel
    Left = 84
    Top = 124
    Width = 360
    Height = 13
    Cursor = crHandPoint
    Caption = 'How to install Virtual Private Networking and Dial-Up Networking'
    Font.Color = clBlue
    Font.Style = [fsUnderline]
    ParentFont = False
    OnClick = LabInstallClick
  end
  object Label4: TLabel
    Left = 56
    Top = 144
    Width = 24
    Height = 13
    Caption = 'See:'
  end
  object LabUninstall: TLabel
    Left = 84
    Top = 144
    Width = 360
    Height = 13
    Cursor = crHandPoint
    Caption = 'How to reinstall Virtual Private Networking and Dial-Up Networking'
    Font.Color = clBlue
    Font.Style = [fsUnderline]
    ParentFont = False
    OnClick = LabUninstallClick
  end
  object btnOK: TButton
    Left = 190
    Top = 168
    Width = 75
    Height = 25
    Caption = '&OK'
    TabOrder = 0
    OnClick = btnOKClick
  end
end
