// The About box: the program's icon (a link to its web page), name and version.
object dialog1: Tdialog1
  Left = 300
  Top = 200
  Width = 280
  Height = 178
  Caption = 'About Tunvia'
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  Icon.File = 'tunvia.ico'
  KeyPreview = True
  PixelsPerInch = 96
  Position = poScreenCenter
  OnDeactivate = FormDeactivate
  OnKeyDown = FormKeyDown
  object Bevel1: TBevel
    Left = 8
    Top = 8
    Width = 258
    Height = 88
    Shape = bsFrame
  end
  object Image1: TImage
    Left = 24
    Top = 24
    Width = 32
    Height = 32
    Cursor = crHandPoint
    Picture.File = 'tunvia.ico'
    OnClick = Image1Click
    OnDblClick = Image1DblClick
  end
  object Label1: TLabel
    Left = 72
    Top = 24
    Width = 80
    Height = 24
    Caption = 'Tunvia'
    Font.Color = clBlue
    Font.Height = -19
    Font.Style = [fsBold]
    ParentFont = False
  end
  object LabAppVer: TLabel
    Left = 72
    Top = 60
    Width = 180
    Height = 13
    Caption = 'Version 1.0.0.1'
  end
  object btnOK: TButton
    Left = 98
    Top = 110
    Width = 75
    Height = 25
    Caption = '&OK'
    TabOrder = 0
    OnClick = btnOKClick
  end
end
