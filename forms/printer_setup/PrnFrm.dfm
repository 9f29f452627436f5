object PrnForm: TPrnForm
  Left = 200
  Top = 120
  Width = 600
  Height = 420
  Caption = 'Printer Setup'
  BorderIcons = []
  BorderStyle = bsDialog
  Position = poScreenCenter
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  OnShow = FormShow
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 592
    Height = 60
    BevelOuter = bvNone
    Caption = ''
    Color = clWhite
    TabOrder = 5
    object Label1: TLabel
      Left = 16
      Top = 12
      Width = 186
      Height = 13
      Caption = 'Select the printer setting'
      Font.Style = [fsBold]
    end
    object Label2: TLabel
      Left = 32
      Top = 34
      Width = 433
      Height = 13
      Caption = 'Please select the printer model which conneted with printer server'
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
    Left = 16
    Top = 70
    Width = 459
    Height = 13
    Caption = 'Please select the printer setting  you want to change to "Remote Port"'
  end
  object Label4: TLabel
    Left = 16
    Top = 86
    Width = 485
    Height = 13
    Caption = 'and click "OK". If you can''t find the printer you want to use , this means'
  end
  object Label5: TLabel
    Left = 16
    Top = 102
    Width = 478
    Height = 13
    Caption = 'you don''t have the printer driver installed on your PC. Please select the'
  end
  object Label6: TLabel
    Left = 16
    Top = 118
    Width = 387
    Height = 13
    Caption = '"I can''t find the printer " option and click Next for more.'
  end
  object RbNoPrn: TCheckBox
    Left = 16
    Top = 136
    Width = 240
    Height = 17
    Caption = 'I can''t find the printer '
    Font.Style = [fsBold]
    TabOrder = 3
  end
  object ListView: TListView
    Left = 16
    Top = 158
    Width = 560
    Height = 140
    Columns = <
      item
        Width = 20
      end
      item
        Caption = 'Printer'
        Width = 203
      end
      item
        Caption = 'Port'
        Width = 122
      end>
    ReadOnly = True
    RowSelect = True
    SmallImages = ImageList1
    TabOrder = 4
    ViewStyle = vsReport
    OnInsert = ListViewInsert
  end
  object LblPrn: TLabel
    Left = 16
    Top = 312
    Width = 40
    Height = 13
    Alignment = taRightJustify
    AutoSize = False
    Caption = '0'
  end
  object Label7: TLabel
    Left = 62
    Top = 312
    Width = 151
    Height = 13
    Caption = 'Printer Setting Found'
    Font.Style = [fsBold]
  end
  object BtnRefresh: TBitBtn
    Left = 476
    Top = 305
    Width = 100
    Height = 25
    Caption = 'Refresh'
    Glyph.File = 'refresh_glyph.bmp'
    TabOrder = 6
    OnClick = BtnRefreshClick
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
  object Button1: TButton
    Left = 416
    Top = 352
    Width = 75
    Height = 25
    Caption = 'Next >'
    TabOrder = 0
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 501
    Top = 352
    Width = 75
    Height = 25
    Caption = 'Cancel'
    TabOrder = 2
    OnClick = Button2Click
  end
  object ImageList1: TImageList
    Width = 16
    Height = 16
    Images.Files = (
      'row_printer.bmp'
      'row_remote.bmp')
  end
end
