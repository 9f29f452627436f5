// The main window: the connection list, the command buttons, the status bar, and the hidden
// controls that serve as the program's tables.
object FormMain: TFormMain
  Left = 200
  Top = 120
  Width = 491
  Height = 256
  Caption = 'Tavo Tunvia'
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  Icon.File = 'tunvia.ico'
  KeyPreview = True
  PixelsPerInch = 96
  Position = poScreenCenter
  OnActivate = FormActivate
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  OnResize = FormResize
  OnShow = FormShow
  object ListView1: TListView
    Left = 4
    Top = 4
    Width = 473
    Height = 168
    Anchors = [akLeft, akTop, akRight, akBottom]
    Columns = <
      item
        Caption = 'Connection Name'
        Width = 180
      end
      item
        Caption = 'VPN Server'
        Width = 140
      end
      item
        Caption = 'Status'
        Width = 90
      end>
    HideSelection = False
    ReadOnly = True
    RowSelect = True
    TabOrder = 0
    ViewStyle = vsReport
    OnClick = ListView1Click
    OnColumnClick = ListView1ColumnClick
    OnDblClick = ListView1DblClick
    OnKeyDown = ListView1KeyDown
    OnKeyUp = ListView1KeyUp
  end
  object btnConnect: TButton
    Left = 4
    Top = 177
    Width = 85
    Height = 25
    Caption = '&Connect'
    TabOrder = 1
    OnClick = btnConnectClick
  end
  object btnEdit: TButton
    Left = 101
    Top = 177
    Width = 85
    Height = 25
    Caption = '&Edit'
    TabOrder = 2
    OnClick = btnEditClick
  end
  object btnRemove: TButton
    Left = 198
    Top = 177
    Width = 85
    Height = 25
    Caption = '&Delete'
    TabOrder = 3
    OnClick = btnRemoveClick
  end
  object btnClose: TButton
    Left = 295
    Top = 177
    Width = 85
    Height = 25
    Caption = 'E&xit'
    TabOrder = 4
    OnClick = btnCloseClick
  end
  object bbtnHelp: TBitBtn
    Left = 392
    Top = 177
    Width = 85
    Height = 25
    Caption = '&Help'
    Glyph.File = 'help2_glyph.bmp'
    NumGlyphs = 2
    TabOrder = 5
    OnClick = bbtnHelpClick
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 210
    Width = 483
    Height = 19
    Align = alBottom
    SimplePanel = True
  end
  // The entry tables: every phone-book entry's name, device type and server, by entry index.
  object cbDialList: TComboBox
    Left = 8
    Top = 300
    Width = 120
    Height = 21
    Style = csDropDownList
    TabStop = False
    Visible = False
  end
  object cbModemType: TComboBox
    Left = 136
    Top = 300
    Width = 120
    Height = 21
    Style = csDropDownList
    TabStop = False
    Visible = False
  end
  object cbHost: TComboBox
    Left = 264
    Top = 300
    Width = 120
    Height = 21
    Style = csDropDownList
    TabStop = False
    Visible = False
  end
  // The RAS devices by name.
  object cbModem: TComboBox
    Left = 392
    Top = 300
    Width = 120
    Height = 21
    Style = csDropDownList
    TabStop = False
    Visible = False
  end
  // The adapter table of the route step.
  object cbAdapterList: TComboBox
    Left = 8
    Top = 328
    Width = 120
    Height = 21
    Style = csDropDownList
    TabStop = False
    Visible = False
  end
  object cbIpAddr: TComboBox
    Left = 136
    Top = 328
    Width = 120
    Height = 21
    Style = csDropDownList
    TabStop = False
    Visible = False
  end
  object cbSubMask: TComboBox
    Left = 264
    Top = 328
    Width = 120
    Height = 21
    Style = csDropDownList
    TabStop = False
    Visible = False
  end
  // The chosen entry's stored credentials.
  object editUserName: TEdit
    Left = 8
    Top = 356
    Width = 120
    Height = 21
    TabStop = False
    Visible = False
  end
  object editPassword: TEdit
    Left = 136
    Top = 356
    Width = 120
    Height = 21
    PasswordChar = '*'
    TabStop = False
    Visible = False
  end
  // The active connections as the poll last saw them.
  object lviewConnections: TListView
    Left = 8
    Top = 384
    Width = 240
    Height = 80
    Columns = <
      item
        Caption = 'Name'
        Width = 80
      end
      item
        Caption = 'Status'
        Width = 80
      end
      item
        Caption = 'Device'
        Width = 80
      end
      item
        Caption = 'Device Type'
        Width = 60
      end>
    ReadOnly = True
    RowSelect = True
    TabStop = False
    ViewStyle = vsReport
    Visible = False
  end
  // The IP routing table of the route step.
  object ListViewRoute: TListView
    Left = 256
    Top = 384
    Width = 240
    Height = 80
    Columns = <
      item
        Caption = 'Network'
        Width = 60
      end
      item
        Caption = 'NetMask'
        Width = 60
      end
      item
        Caption = 'Gateway'
        Width = 60
      end
      item
        Caption = 'Interface'
        Width = 60
      end
      item
        Caption = 'Metric'
        Width = 40
      end>
    ReadOnly = True
    RowSelect = True
    TabStop = False
    ViewStyle = vsReport
    Visible = False
  end
  // The lines of the current dial attempt.
  object lboxMessages: TListBox
    Left = 8
    Top = 472
    Width = 240
    Height = 60
    TabStop = False
    Visible = False
  end
  object btnAdd: TButton
    Left = 264
    Top = 356
    Width = 75
    Height = 25
    Caption = '&Add...'
    TabStop = False
    Visible = False
    OnClick = btnAddClick
  end
  object btnRefresh: TButton
    Left = 344
    Top = 356
    Width = 75
    Height = 25
    Caption = 'btnRefresh'
    TabStop = False
    Visible = False
    OnClick = btnRefreshClick
  end
  object ImageList1: TImageList
    Width = 16
    Height = 16
    Images.Files = (
      'row_entry.bmp'
      'row_default.bmp'
      'row_new.bmp')
  end
  object TimerEnumConn: TTimer
    Interval = 1000
    OnTimer = TimerEnumConnTimer
  end
  object TimerDialing: TTimer
    Enabled = False
    Interval = 1000
    OnTimer = TimerDialingTimer
  end
  object TimerConnAct: TTimer
    Enabled = False
    Interval = 5000
    OnTimer = TimerConnActTimer
  end
end
