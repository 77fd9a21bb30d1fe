object MainForm: TMainForm
  Left = 200
  Top = 100
  Width = 640
  Height = 560
  Caption = 'Setup'
  Color = clWhite
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Menu = MainMenu
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object BoardImage: TBoardImage
    Left = 120
    Top = 220
    Width = 400
    Height = 200
    First = VoltRing
    Menu = MainMenu
    Picture = 'board.jpg'
    object VoltRing: TBoardHighlight
      Left = 38
      Top = 64
      Width = 40
      Height = 52
      RadioPanel = VoltPanel
      Title = '&Supply'
    end
    object FanRing: TBoardHighlight
      Left = 308
      Top = 64
      Width = 40
      Height = 52
      RadioPanel = FanPanel
      Title = '&Cooling'
    end
  end
  object VoltPanel: TRadioPanel
    Left = 8
    Top = 8
    Width = 300
    Height = 136
    Lines.Strings = (
      'These switches set the voltage of the supply: 5 V, 12 V or 24 V.')
    BevelOuter = bvNone
    TabOrder = 0
    object VoltDips: TDipSwitch
      Left = 126
      Top = 32
      Width = 48
      Height = 32
      Orientation = otRight
      NumSwitches = 2
      BinaryValueStr = '00'
      OnMouseDown = BankMouseDown
    end
    object VoltLabel: TLabel
      Left = 0
      Top = 0
      Width = 300
      Height = 32
      Alignment = taCenter
      AutoSize = False
      Caption = 'VOLTAGE'
      Layout = tlCenter
    end
    object VoltRadios: TRadioGroup
      Left = 8
      Top = 72
      Width = 284
      Height = 56
      Caption = 'Voltage'
      Columns = 3
      Items.Strings = (
        '5 V'
        '12 V'
        '24 V')
      ItemIndex = 0
      TabOrder = 0
      OnClick = OptionClick
    end
  end
  object FanPanel: TRadioPanel
    Left = 320
    Top = 8
    Width = 300
    Height = 136
    Lines.Strings = (
      'This switch turns the fan on. The supply needs it at 24 V.')
    BevelOuter = bvNone
    TabOrder = 1
    object FanDips: TDipSwitch
      Left = 134
      Top = 32
      Width = 32
      Height = 32
      Orientation = otRight
      NumSwitches = 1
      BinaryValueStr = '0'
    end
    object FanLabel: TLabel
      Left = 0
      Top = 0
      Width = 300
      Height = 32
      Alignment = taCenter
      AutoSize = False
      Caption = 'FAN'
      Layout = tlCenter
    end
    object FanCheck: TCheckBox
      Left = 16
      Top = 80
      Width = 120
      Height = 17
      Caption = 'Fan'
      TabOrder = 0
      OnClick = OptionClick
    end
  end
  object MainMenu: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object OpenSettings1: TMenuItem
        Caption = '&Open Settings...'
        ShortCut = 'Ctrl+O'
        OnClick = OpenSettings1Click
      end
      object SaveSettings1: TMenuItem
        Caption = '&Save Settings As...'
        ShortCut = 'Ctrl+S'
        OnClick = SaveSettings1Click
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object CopySummary1: TMenuItem
        Caption = '&Copy Summary'
        OnClick = CopySummary1Click
      end
      object ExportSummary1: TMenuItem
        Caption = 'E&xport Summary...'
        OnClick = ExportSummary1Click
      end
      object Print1: TMenuItem
        Caption = '&Print...'
        ShortCut = 'Ctrl+P'
        OnClick = Print1Click
      end
      object N2: TMenuItem
        Caption = '-'
      end
      object Exit2: TMenuItem
        Caption = '&Exit'
        OnClick = Exit2Click
      end
    end
    object Help1: TMenuItem
      Caption = '&Help'
      object Howtousethisprogram1: TMenuItem
        Caption = 'H&ow to use this program'
        OnClick = Howtousethisprogram1Click
      end
      object TechnicalSupport1: TMenuItem
        Caption = '&Technical Support'
        OnClick = TechnicalSupport1Click
      end
    end
  end
  object SetSup: TSetupSupporter
    CompanyName = 'TELMO'
    CardNameA = 'TEST-SUPPLY'
    CardNameB = 'TEST-SUPPLY'
    CallHow = 'Monday through Friday between 8:00 a.m. and 5:00 p.m. Pacific Time at (555) 014-0186'
  end
end
