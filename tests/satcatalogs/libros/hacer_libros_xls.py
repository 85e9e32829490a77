#!/usr/bin/python3
# Writes the small .xls workbook the reader's tests compare with the .xlsx
# ones they write themselves (tst_LibroExcel.cpp holds the same content).
# Needs python3-xlwt; run it from this folder after changing the content.
import xlwt

libro = xlwt.Workbook(encoding="utf-8")

forma = libro.add_sheet("c_FormaPago")
for c, t in enumerate(["C_FORMAPAGO", "DESCRIPCION", "Notas"]):
    forma.write(0, c, t)
forma.write(1, 0, 1)
forma.write(1, 1, "Efectivo")
forma.write(2, 0, "01")
forma.write(2, 1, "Texto con clave")
forma.write(3, 1, "Sin clave")
# row 4 stays blank
forma.write(5, 0, 2.5)
forma.write(5, 2, "fin")

moneda = libro.add_sheet("c_Moneda")
moneda.write(0, 0, "C_MONEDA")
moneda.write(0, 1, "")
moneda.write(0, 2, "DECIMALES")
moneda.write(1, 0, "MXN")
moneda.write(1, 1, "Peso Mexicano")
moneda.write(1, 2, 2)

vacia = libro.add_sheet("Vacía")
vacia.write(0, 0, "C_X")

libro.save("muestra.xls")
