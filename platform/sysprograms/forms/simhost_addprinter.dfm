// The simulated PC's add-printer wizard (rundll32 shell32.dll,SHHelpShortcuts_RunDLL AddPrinter).
object AddPrinterWizard: TAddPrinterWizard
  Left = 220
  Top = 160
  Width = 392
  Height = 232
  Caption = 'Add Printer'
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Position = poScreenCenter
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  OnShow = FormShow
  OnClose = FormClose
  object LblIntro: TLabel
    Left = 16
    Top = 14
    Width = 350
    Height = 13
    Caption = 'Choose the driver and the port of the printer, and give it a name.'
  end
  object LblDriver: TLabel
    Left = 16
    Top = 46
    Width = 80
    Height = 13
    Caption = '&Driver:'
    FocusControl = CbDriver
  end
  object CbDriver: TComboBox
    Left = 112
    Top = 42
    Width = 252
    Height = 21
    Style = csDropDownList
    TabOrder = 0
    OnChange = CbDriverChange
  end
  object LblPort: TLabel
    Left = 16
    Top = 78
    Width = 80
    Height = 13
    Caption = '&Port:'
    FocusControl = CbPort
  end
  object CbPort: TComboBox
    Left = 112
    Top = 74
    Width = 252
    Height = 21
    Style = csDropDownList
    TabOrder = 1
  end
  object LblName: TLabel
    Left = 16
    Top = 110
    Width = 80
    Height = 13
    Caption = 'Printer &name:'
    FocusControl = EdName
  end
  object EdName: TEdit
    Left = 112
    Top = 106
    Width = 252
    Height = 21
    MaxLength = 220
    TabOrder = 2
  end
  object Bevel1: TBevel
    Left = 0
    Top = 146
    Width = 384
    Height = 2
    Shape = bsTopLine
  end
  object BtnOK: TButton
    Left = 208
    Top = 162
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    TabOrder = 3
    OnClick = BtnOKClick
  end
  object BtnCancel: TButton
    Left = 289
    Top = 162
    Width = 75
    Height = 25
    Caption = 'Cancel'
    Cancel = True
    TabOrder = 4
    OnClick = BtnCancelClick
  end
end
