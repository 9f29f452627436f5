// Warning: the VPN dial-up adapter is missing (dial error 645).
object FormMessage: TFormMessage
  Left = 260
  Top = 180
  Width = 460
  Height = 200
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
    Height = 56
    AutoSize = False
    Caption = 
      'If you want to create a VPN connection by dialing an ISP, the "D' +
      'ial-Up Adapter #2 (VPN Support)" should be installed in Network ' +
      'properties. To solve this question, please remove and then reins' +
      'tall.'
    WordWrap = True
  end
  object Label2: TLabel
    Left = 56
    Top = 80
    Width = 24
    Height = 13
    Caption = 'See:'
  end
  object LabInstall: TLabel
    Left = 84
    Top = 80
    Width = 360
    Height = 13
    Cursor = crHandPoint
    Caption = 'How to install Virtual Private Networking and Dial-Up Networking'
    Font.Color = clBlue
    Font.Style = [fsUnderline]
    ParentFont = False
    OnClick = LabInstallClick
  end
  object Label3: TLabel
    Left = 56
    Top = 100
    Width = 24
    Height = 13
    Caption = 'See:'
  end
  object LabUninstall: TLabel
    Left = 84
    Top = 100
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
    Top = 132
    Width = 75
    Height = 25
    Caption = '&OK'
    TabOrder = 0
    OnClick = btnOKClick
  end
end
