// Warning: TCP/IP is not bound to the dial-up adapter.
object FormMessage1: TFormMessage1
  Left = 260
  Top = 180
  Width = 460
  Height = 170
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
      'The TCP/IP network protocol did not bind to the Dial-Up Adapter.' +
      ' For VPN connections, you must be using the TCP/IP protocol.'
    WordWrap = True
  end
  object Label2: TLabel
    Left = 56
    Top = 70
    Width = 20
    Height = 13
    Caption = 'See'
  end
  object LabInstall: TLabel
    Left = 80
    Top = 70
    Width = 360
    Height = 13
    Cursor = crHandPoint
    Caption = 'Binding TCP/IP protocol to Dial-Up adapter'
    Font.Color = clBlue
    Font.Style = [fsUnderline]
    ParentFont = False
    OnClick = LabInstallClick
  end
  object btnOK: TButton
    Left = 190
    Top = 102
    Width = 75
    Height = 25
    Caption = '&OK'
    TabOrder = 0
    OnClick = btnOKClick
  end
end
