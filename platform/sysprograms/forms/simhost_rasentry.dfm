// The simulated PC's phone-book entry dialog (RasCreatePhonebookEntryA, RasEditPhonebookEntryA).
object RasEntryDialog: TRasEntryDialog
  Left = 220
  Top = 160
  Width = 392
  Height = 222
  Caption = 'New Connection'
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Position = poScreenCenter
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  OnShow = FormShow
  object LblName: TLabel
    Left = 16
    Top = 20
    Width = 90
    Height = 13
    Caption = 'Connection &name:'
    FocusControl = EdName
  end
  object EdName: TEdit
    Left = 144
    Top = 16
    Width = 220
    Height = 21
    MaxLength = 256
    TabOrder = 0
  end
  object LblDevice: TLabel
    Left = 16
    Top = 52
    Width = 90
    Height = 13
    Caption = '&Connect using:'
    FocusControl = CbDevice
  end
  object CbDevice: TComboBox
    Left = 144
    Top = 48
    Width = 220
    Height = 21
    Style = csDropDownList
    TabOrder = 1
    OnChange = CbDeviceChange
  end
  object LblPhone: TLabel
    Left = 16
    Top = 84
    Width = 120
    Height = 13
    Caption = '&Phone number:'
    FocusControl = EdPhone
  end
  object EdPhone: TEdit
    Left = 144
    Top = 80
    Width = 220
    Height = 21
    MaxLength = 128
    TabOrder = 2
  end
  object Bevel1: TBevel
    Left = 0
    Top = 120
    Width = 384
    Height = 2
    Shape = bsTopLine
  end
  object BtnOK: TButton
    Left = 208
    Top = 136
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    TabOrder = 3
    OnClick = BtnOKClick
  end
  object BtnCancel: TButton
    Left = 289
    Top = 136
    Width = 75
    Height = 25
    Caption = 'Cancel'
    Cancel = True
    ModalResult = mrCancel
    TabOrder = 4
  end
end
