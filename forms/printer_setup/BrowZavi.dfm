object BrowZaviForm: TBrowZaviForm
  Left = 200
  Top = 120
  Width = 600
  Height = 420
  Caption = 'Brwose for all Printer Sharing Server'
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Position = poScreenCenter
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  OnClose = FormClose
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
      Width = 235
      Height = 13
      Caption = 'Select the Printer Sharing Server'
      Font.Style = [fsBold]
    end
    object Label2: TLabel
      Left = 32
      Top = 34
      Width = 368
      Height = 13
      Caption = 'Please select the Printer Sharing Server you want to use'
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
    Width = 472
    Height = 13
    Caption = 'Please select the server you want to use and click "Next". You can click'
  end
  object Label4: TLabel
    Left = 16
    Top = 86
    Width = 465
    Height = 13
    Caption = '"Refresh" to search for the server on LAN again."Manual Set IP" is used'
  end
  object Label5: TLabel
    Left = 16
    Top = 102
    Width = 277
    Height = 13
    Caption = 'for keyin the server''sIP address manually.'
  end
  object BtnManual: TButton
    Left = 420
    Top = 100
    Width = 96
    Height = 25
    Caption = 'Manual Set IP'
    Font.Style = [fsBold]
    Hint = 'Key in the IP address manually'
    ParentShowHint = False
    ShowHint = True
    TabOrder = 3
    OnClick = BtnManualClick
  end
  object ListView: TListView
    Left = 16
    Top = 132
    Width = 560
    Height = 164
    Columns = <
      item
        Width = 20
      end
      item
        Caption = 'Device'
        Width = 122
      end
      item
        Caption = 'IP'
        Width = 122
      end
      item
        Caption = 'Printer'
        Width = 203
      end>
    ReadOnly = True
    RowSelect = True
    SmallImages = ImageList1
    TabOrder = 4
    ViewStyle = vsReport
    OnCompare = ListViewCompare
    OnInsert = ListViewInsert
  end
  object LblZAVI: TLabel
    Left = 16
    Top = 312
    Width = 40
    Height = 13
    Alignment = taRightJustify
    AutoSize = False
    Caption = '0'
  end
  object Label6: TLabel
    Left = 62
    Top = 312
    Width = 200
    Height = 13
    Caption = 'Printer Sharing Server found'
    Font.Style = [fsBold]
  end
  object BtnBrowse: TBitBtn
    Left = 476
    Top = 305
    Width = 100
    Height = 25
    Caption = 'Refresh'
    Glyph.File = 'refresh_glyph.bmp'
    TabOrder = 6
    OnClick = BtnBrowseClick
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
  object BtnSet: TButton
    Left = 416
    Top = 352
    Width = 75
    Height = 25
    Caption = 'Next >'
    Hint = 'Choose the selected one'
    ParentShowHint = False
    ShowHint = True
    TabOrder = 0
    OnClick = BtnSetClick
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
  object Timer1: TTimer
    Enabled = False
    Interval = 1000
    OnTimer = Timer1Timer
  end
  object ImageList1: TImageList
    Width = 16
    Height = 16
    Images.Files = (
      'row_server.bmp')
  end
end
