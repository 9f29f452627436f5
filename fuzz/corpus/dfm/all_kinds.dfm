object ZaviWizard: TZaviWizard
  Left = 200
  Top = -12 // a comment after a value
  Tag = $7F
  Caption = 'Driver Installation '
  Hint = 'It''s '#13#10'two lines'#9'tab'
  Long = 'first part, ' +
    'second part'
  // a whole-line comment with 'quotes' and [brackets]
  BorderIcons = []
  Font.Style = [fsBold, fsItalic]
  Position = poScreenCenter
  Enabled = False
  Icon.File = 'pravon.ico'
  OnShow = FormShow
  object Panel1: TPanel
    Align = alClient
    object BtnNext: TButton
      Caption = 'Next >'
      OnClick = BtnNextClick
    end
  end
  object ListView1: TListView
    Columns = <
      item
        Caption = 'IP Address'
        Width = 100
      end
      item
        Caption = 'Printer'
      end>
    Empty = <>
  end
  object ComboBox1: TComboBox
    Items.Strings = (
      'first'
      'sec' + 'ond'
      '')
    Lines.Strings = ()
  end
end
