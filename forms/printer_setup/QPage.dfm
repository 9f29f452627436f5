object QRepPage: TQRepPage
  Left = 120
  Top = 40
  Width = 840
  Height = 700
  Caption = 'QRepPage'
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = []
  Position = poScreenCenter
  object Table1: TTable
  end
  object QuickRep: TQuickRep
    Left = 8
    Top = 8
    Width = 794
    Height = 1123
    DataSet = Table1
    Font.Name = 'Arial'
    Font.Height = -13
    Font.Style = []
    Options = [FirstPageHeader, LastPageFooter]
    Page.Columns = 1
    Page.Orientation = poPortrait
    Page.PaperSize = A4
    Page.TopMargin = 10
    Page.BottomMargin = 10
    Page.LeftMargin = 10
    Page.RightMargin = 10
    PrinterSettings.Copies = 1
    PrintIfEmpty = True
    ReportTitle = 'Test Page'
    Units = MM
    object PageHeaderBand1: TQRBand
      Left = 38
      Top = 38
      Width = 718
      Height = 24
      BandType = rbPageHeader
    end
    object TitleBand1: TQRBand
      Left = 38
      Top = 62
      Width = 718
      Height = 100
      BandType = rbTitle
      object QRImage1: TQRImage
        Left = 0
        Top = 8
        Width = 718
        Height = 84
        Picture.File = 'testpage_banner.bmp'
      end
    end
    object ColumnHeaderBand1: TQRBand
      Left = 38
      Top = 162
      Width = 718
      Height = 40
      BandType = rbColumnHeader
    end
    object QRLabel1: TQRLabel
      Left = 258
      Top = 170
      Width = 300
      Height = 17
      Caption = 'Printer Sharing Test Page'
      Font.Name = 'Arial'
      Font.Height = -21
      Font.Style = [fsBold]
    end
    object DetailBand1: TQRBand
      Left = 38
      Top = 202
      Width = 718
      Height = 470
      BandType = rbDetail
      object QRLabel2: TQRLabel
        Left = 16
        Top = 10
        Width = 130
        Height = 17
        Caption = 'Congratulations !'
        Font.Name = 'Arial'
        Font.Height = -13
        Font.Style = [fsBold]
      end
      object QRLabel3: TQRLabel
        Left = 16
        Top = 42
        Width = 620
        Height = 17
        Caption = 'If you can read this message, you have correctly installed the printer sharing driver'
        Font.Name = 'Arial'
        Font.Height = -13
      end
      object QRLabel4: TQRLabel
        Left = 16
        Top = 68
        Width = 296
        Height = 17
        Caption = 'and the configurations are appropriate. '
        Font.Name = 'Arial'
        Font.Height = -13
      end
      object QRLabel5: TQRLabel
        Left = 16
        Top = 94
        Width = 641
        Height = 17
        Caption = 'The information below describes your printer sharing server setting and printer setting.'
        Font.Name = 'Arial'
        Font.Height = -13
      end
      object QRLabel6: TQRLabel
        Left = 40
        Top = 134
        Width = 150
        Height = 17
        Caption = 'Server IP Adderss:'
        Font.Name = 'Arial'
        Font.Height = -13
      end
      object QRLblIP: TQRLabel
        Left = 200
        Top = 134
        Width = 480
        Height = 17
        Caption = 'Printer Sharing Test Page'
        Font.Name = 'Arial'
        Font.Height = -13
      end
      object QRLabel7: TQRLabel
        Left = 40
        Top = 160
        Width = 150
        Height = 17
        Caption = 'Printer:'
        Font.Name = 'Arial'
        Font.Height = -13
      end
      object QRLblPrn: TQRLabel
        Left = 200
        Top = 160
        Width = 480
        Height = 17
        Caption = 'Printer Sharing Test Page'
        Font.Name = 'Arial'
        Font.Height = -13
      end
      object QRLabel11: TQRLabel
        Left = 40
        Top = 186
        Width = 150
        Height = 17
        Caption = 'Computer Name:'
        Font.Name = 'Arial'
        Font.Height = -13
      end
      object QRLblName: TQRLabel
        Left = 200
        Top = 186
        Width = 480
        Height = 17
        Caption = 'Computer_Name'
        Font.Name = 'Arial'
        Font.Height = -13
      end
      object QRLabel8: TQRLabel
        Left = 40
        Top = 212
        Width = 150
        Height = 17
        Caption = 'Wizard Version:'
        Font.Name = 'Arial'
        Font.Height = -13
      end
      object LblWizVer: TQRLabel
        Left = 200
        Top = 212
        Width = 480
        Height = 17
        Caption = '1000'
        Font.Name = 'Arial'
        Font.Height = -13
      end
      object QRLabel9: TQRLabel
        Left = 40
        Top = 238
        Width = 150
        Height = 17
        Caption = 'Driver Version:'
        Font.Name = 'Arial'
        Font.Height = -13
      end
      object LblDrvVer: TQRLabel
        Left = 200
        Top = 238
        Width = 480
        Height = 17
        Caption = '1000'
        Font.Name = 'Arial'
        Font.Height = -13
      end
      object QRImage2: TQRImage
        Left = 259
        Top = 274
        Width = 200
        Height = 150
        Picture.File = 'testpage_printer.bmp'
      end
      object QRLabel10: TQRLabel
        Left = 16
        Top = 440
        Width = 400
        Height = 17
        Caption = 'This is the end of the printer test page'
        Font.Name = 'Arial'
        Font.Height = -13
      end
    end
    object SummaryBand1: TQRBand
      Left = 38
      Top = 672
      Width = 718
      Height = 24
      BandType = rbSummary
    end
    object PageFooterBand1: TQRBand
      Left = 38
      Top = 696
      Width = 718
      Height = 24
      BandType = rbPageFooter
    end
  end
end
