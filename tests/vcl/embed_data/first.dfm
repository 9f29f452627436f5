object Form1: TForm1
  Caption = 'Embedded'
end
