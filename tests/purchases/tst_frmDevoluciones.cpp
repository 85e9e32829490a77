/*
 * Drives the supplier-return window frmDevoluciones as a user would, once per engine. It covers
 * taking a purchase register by folio, adding its articles by code or description, keeping
 * quantities within what was bought, tax totals, and saving into DEVOLUCIONES, DETDEVOLUCIONES,
 * MOVTOS and stock. It also covers rejected saves that must leave the tables unchanged, viewing,
 * and cancelling. init prepares the data, sets the session user to COMPRAS and points
 * frmDevoluciones::Imprimir at a lambda that records "folio subtotal" in m_impresos. Abrir creates
 * the window with WA_DeleteOnClose, so m_ventana turns null once a save or cancel closes it.
 * cleanup deletes what is left and unhooks the printer.
 */
#include "BaseDePrueba.h"
#include "FabricaCompras.h"
#include "FechaCorregida.h"
#include "FilasLeidas.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/ui/CajaCatalogo.h"
#include "doclines/GridDocumento.h"
#include "purchases/ModDevoluciones.h"
#include "purchases/frmDevoluciones.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using FilasLeidas::Renglones;

class tst_frmDevoluciones : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void referencia_data() { AgregarMotores(); }
    void referencia();
    void revisiones_data() { AgregarMotores(); }
    void revisiones();
    void entrada_data();
    void entrada();
    void cantidades_data() { AgregarMotores(); }
    void cantidades();
    void totales_data() { AgregarMotores(); }
    void totales();
    void guardar_data() { AgregarMotores(); }
    void guardar();
    void guardarRechazada_data();
    void guardarRechazada();
    void ver_data() { AgregarMotores(); }
    void ver();
    void cancelar_data() { AgregarMotores(); }
    void cancelar();
    void fechaCorregida_data() { FechaCorregida::AgregarCasos(); }
    void fechaCorregida();

private:
    // accion 1 adds, 2 views and 3 cancels, as the window titles checked below show. folio names
    // the return to load.
    frmDevoluciones *Abrir(int accion, int folio = 0);
    void Folio(const QString &folio);
    void Articulo(const QString &codigo);
    void Descripcion(const QString &texto);
    void Editar(int renglon, int columna, const QString &valor);
    QString Fila(int renglon) const;
    // Return 1 of purchase 20 stored by the rules: 10 A1 at 13 and 2 E5 at 1,250.50.
    static bool DevolucionGuardada();

    BaseDePrueba m_base;
    // A QPointer, so it reads null after the window deletes itself on close. QTRY_VERIFY waits on
    // that.
    QPointer<frmDevoluciones> m_ventana;
    QStringList m_impresos; // "folio subtotal" of each printout asked for
};

void tst_frmDevoluciones::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"devoluciones"_s, PrepararDevolucionesYPagos));
    ModEstandar::UsuarioSesion = u"COMPRAS"_s;
    m_impresos.clear();
    // The hook captures this. cleanup resets it so that no later test calls into a destroyed
    // object.
    frmDevoluciones::Imprimir = [this](QWidget *, qint32 folio, const Decimal &subtotal) {
        m_impresos << QString::number(folio) + u' ' + subtotal.Texto();
    };
}

void tst_frmDevoluciones::cleanup()
{
    // After a save or cancel the window has already closed and m_ventana is null, and deleting
    // null does nothing.
    delete m_ventana;
    frmDevoluciones::Imprimir = nullptr;
    m_base.Limpiar();
}

frmDevoluciones *tst_frmDevoluciones::Abrir(int accion, int folio)
{
    m_ventana = new frmDevoluciones;
    m_ventana->setAttribute(Qt::WA_DeleteOnClose);
    m_ventana->Abrir(accion, folio);
    m_ventana->show();
    m_ventana->activateWindow();
    return m_ventana;
}

void tst_frmDevoluciones::Folio(const QString &folio)
{
    m_ventana->txtFolioReg->setFocus();
    Teclear(m_ventana->txtFolioReg, folio);
    // Return commits the folio, which runs the register lookup.
    QTest::keyClick(m_ventana->txtFolioReg, Qt::Key_Return);
}

void tst_frmDevoluciones::Articulo(const QString &codigo)
{
    m_ventana->txtArticulo->setFocus();
    Teclear(m_ventana->txtArticulo, codigo);
    QTest::keyClick(m_ventana->txtArticulo, Qt::Key_Return);
}

void tst_frmDevoluciones::Descripcion(const QString &texto)
{
    // The description box can be hidden. F5 on the window brings it up before it is filled.
    if (!m_ventana->txtNombreDescripcion->isVisible())
        QTest::keyClick(m_ventana, Qt::Key_F5);
    m_ventana->txtNombreDescripcion->setFocus();
    m_ventana->txtNombreDescripcion->setEditText(texto);
    QTest::keyClick(m_ventana->txtNombreDescripcion->lineEdit(), Qt::Key_Return);
}

// Opens the cell's box on its value, types the new one and commits it.
void tst_frmDevoluciones::Editar(int renglon, int columna, const QString &valor)
{
    QTableWidget *g = m_ventana->MSFGDevoluciones;
    g->setFocus();
    // renglon counts from 1 like Celda, while QTableWidget counts from 0. Typing X opens the
    // cell's numeric box.
    g->setCurrentCell(renglon - 1, columna);
    QTest::keyClick(g, Qt::Key_X);
    // Column 2 (quantity) edits in TDBNumber1, and the other columns, such as cost, edit in
    // TDBNumber2.
    CajaNumero *caja = columna == 2 ? m_ventana->TDBNumber1 : m_ventana->TDBNumber2;
    QVERIFY(caja->isVisible());
    caja->selectAll();
    Teclear(caja, valor);
    QTest::keyClick(caja, Qt::Key_Return);
}

// "code|description|quantity|cost|amount|mark|VAT" of a grid row.
QString tst_frmDevoluciones::Fila(int renglon) const
{
    QStringList celdas;
    for (int c = 0; c < 7; ++c)
        celdas << Celda(m_ventana->MSFGDevoluciones, renglon, c);
    return celdas.join(u'|');
}

bool tst_frmDevoluciones::DevolucionGuardada()
{
    // Return for register 20 with observations DEVUELTO and the tax flag set, saved through
    // ModDevoluciones::Guardar without the window. Only A1 carries a 16 rate, so tax is 20.80 on
    // 130 and the total is 130+2501+20.80=2651.80.
    ModDevoluciones::Devolucion d{20, u"DEVUELTO"_s, true, {}};
    d.lineas << ModDevoluciones::LineaDevolucion{u"A1"_s, u"MONITOR"_s, Decimal(10), Decimal(13), Decimal(130),
                                                 Decimal(16)}
             << ModDevoluciones::LineaDevolucion{u"E5"_s, u"LIMPIEZA"_s, Decimal(2), Decimal::Leer(u"1250.50"_s),
                                                 Decimal::Leer(u"2501"_s), Decimal()};
    return ModDevoluciones::Guardar(d).Hecho();
}

void tst_frmDevoluciones::referencia()
{
    MensajesGrabadora mensajes;
    frmDevoluciones *v = Abrir(1);
    QCOMPARE(v->lbltitulos->text(), u"Agregando una Devolución al Proveedor"_s);
    QCOMPARE(v->DTPFecha->date(), QDate::currentDate());
    QVERIFY(v->chckImpuesto->isChecked());
    QVERIFY(!v->cmdVisualizar->isVisible());
    // Only digits reach the box.
    v->txtFolioReg->setFocus();
    // Letters and the quote are dropped, so "9x9'9" becomes 999.
    Teclear(v->txtFolioReg, u"9x9'9"_s);
    QCOMPARE(v->txtFolioReg->text(), u"999"_s);
    v->txtFolioReg->clear();
    // A folio no register has stays; a cancelled one is emptied.
    v->txtFolioFactura->setText(u"VIEJO"_s);
    // 999 is no register's folio. It stays in the box, but the invoice folio left over from before
    // is cleared.
    Folio(u"999"_s);
    QCOMPARE(v->txtFolioReg->text(), u"999"_s);
    QCOMPARE(v->txtFolioFactura->text(), QString());
    v->txtFolioReg->clear();
    // Folio 12 is a cancelled register. The box is emptied and FolioRegistro stays 0.
    Folio(u"12"_s);
    QCOMPARE(v->txtFolioReg->text(), QString());
    QCOMPARE(v->FolioRegistro(), 0);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno),
             (QStringList{u"Kantelo | No existe Registro con ese Folio"_s,
                          u"Kantelo | El número de Registro esta Cancelado"_s}));
    // A valid folio fills and locks the header, and is kept.
    Folio(u"20"_s);
    QCOMPARE(v->FolioRegistro(), 20);
    QCOMPARE(v->txtNombreProveedor->currentText(), u"ABARROTES DEL NORTE"_s);
    QCOMPARE(v->txtFolioFactura->text(), u"F-20"_s);
    QCOMPARE(v->cmbNombreAlmacen->currentText(), u"BODEGA"_s);
    QCOMPARE(v->CodigoAlmacen, u"1"_s);
    // After a valid folio, the header fields can no longer be changed.
    for (QWidget *w : std::initializer_list<QWidget *>{v->txtFolioReg, v->txtNombreProveedor, v->txtFolioFactura,
                                                      v->cmbNombreAlmacen})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    // A valid folio adds no message to the two already recorded.
    QCOMPARE(mensajes.textos().size(), 2);
}

void tst_frmDevoluciones::revisiones()
{
    MensajesGrabadora mensajes;
    frmDevoluciones *v = Abrir(1);
    v->CmdGuardar->click();
    // Saving with an empty folio paints the folio box yellow (255, 255, 128).
    QCOMPARE(Fondo(v->txtFolioReg), QColor(255, 255, 128));
    // A folio typed but not taken: no supplier yet.
    Teclear(v->txtFolioReg, u"20"_s);
    v->CmdGuardar->click();
    QCOMPARE(Fondo(v->txtNombreProveedor), QColor(255, 255, 128));
    QTest::keyClick(v->txtFolioReg, Qt::Key_Return);
    // No lines: the total is told before the lines.
    v->CmdGuardar->click();
    // The three warnings come in order: missing folio, missing supplier, then a zero total once
    // the folio is taken but no lines exist.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             (QStringList{u"ZORVATFAC (Validando  el campo FolioReg) | El campo FolioReg es requerido"_s,
                          u"ZORVATFAC | El Nombre Proveedor es requerido,"_s,
                          u"Registro de Compra | El Total es $0.00. No es posible generar el Registro de Compra."_s +
                              Senas(Mensajes::Icono::Informacion)}));
    // None of the refused saves wrote a row, and the window stays open.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DEVOLUCIONES"_s), 0);
    QVERIFY(v->isVisible());
}

void tst_frmDevoluciones::entrada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("porCodigo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("fila"); // empty: refused
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "codigo exacto"))
            << m << true << u"B2"_s << u"B2|GALLETAS|2.00|20.00|40.00|q|16.00"_s;
        // Codes match exactly: a different letter case and a trailing blank are both refused.
        QTest::newRow(NombreFila(m, "codigo en otra caja")) << m << true << u"b2"_s << QString();
        QTest::newRow(NombreFila(m, "codigo con blanco al final")) << m << true << u"B2 "_s << QString();
        QTest::newRow(NombreFila(m, "codigo que la compra no tiene")) << m << true << u"C3"_s << QString();
        // Both of the purchase's lines of A1, at the catalog's cost.
        QTest::newRow(NombreFila(m, "descripcion completa"))
            << m << false << u"MONITOR"_s << u"A1|MONITOR|10.00|13.00|130.00|q|16.00"_s;
        // A description must match in full. A prefix is refused.
        QTest::newRow(NombreFila(m, "descripcion parcial")) << m << false << u"MONI"_s << QString();
        // No PGRAVADO reads 0.
        QTest::newRow(NombreFila(m, "sin tasa")) << m << false << u"LIMPIEZA"_s
                                                 << u"E5|LIMPIEZA|5.00|5.00|25.00|q|0.00"_s;
    }
}

void tst_frmDevoluciones::entrada()
{
    QFETCH(bool, porCodigo);
    QFETCH(QString, texto);
    QFETCH(QString, fila);
    MensajesGrabadora mensajes;
    frmDevoluciones *v = Abrir(1);
    // Without the purchase the entry stops at its folio.
    Articulo(u"B2"_s);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"ZORVATFAC (Validando  el campo FolioReg) | El campo FolioReg es requerido"_s});
    QCOMPARE(v->txtArticulo->text(), u"B2"_s);
    v->txtArticulo->clear();
    mensajes.limpiar();
    Folio(u"20"_s);
    if (porCodigo)
        Articulo(texto);
    else
        Descripcion(texto);
    const QString caja = porCodigo ? v->txtArticulo->text() : v->txtNombreDescripcion->currentText();
    // A refused entry gives one critical message naming register 20, adds no line and leaves the
    // text in its box. An accepted entry clears the box.
    if (fila.isEmpty()) {
        QCOMPARE(Vistos(mensajes, Mensajes::Icono::Critico),
                 QStringList{u"Validando Articulo | El Articulo "_s + texto + u" no corresponde al Folio de Registro 20"_s});
        QCOMPARE(v->NumPartidasDevolucion, 0);
        QCOMPARE(caja, texto);
    } else {
        QCOMPARE(mensajes.textos(), QStringList());
        QCOMPARE(v->NumPartidasDevolucion, 1);
        QCOMPARE(Fila(1), fila);
        QCOMPARE(caja, QString());
    }
}

void tst_frmDevoluciones::cantidades()
{
    MensajesGrabadora mensajes;
    frmDevoluciones *v = Abrir(1);
    Folio(u"20"_s);
    Articulo(u"A1"_s);
    QCOMPARE(Fila(1), u"A1|MONITOR|10.00|13.00|130.00|q|16.00"_s);
    QTableWidget *g = v->MSFGDevoluciones;
    // Up to what the purchase has; one more is refused and put back.
    Editar(1, 2, u"4"_s);
    QCOMPARE(Celda(g, 1, 4), u"52.00"_s);
    // 11 is more than the 10 bought. The message appears and the cell goes back to 4, not to 10.
    Editar(1, 2, u"11"_s);
    QCOMPARE(Celda(g, 1, 2), u"4.00"_s);
    QCOMPARE(Celda(g, 1, 4), u"52.00"_s);
    Editar(1, 2, u"10"_s);
    QCOMPARE(Celda(g, 1, 2), u"10.00"_s);
    // A cost edit recomputes the amount.
    Editar(1, 3, u"15"_s);
    QCOMPARE(Celda(g, 1, 4), u"150.00"_s);
    // Nothing or less than nothing is refused.
    Editar(1, 2, u"0"_s);
    QCOMPARE(Celda(g, 1, 2), u"10.00"_s);
    // Keypad plus past the limit is refused; the same article again too.
    g->setCurrentCell(0, 0);
    // Keypad plus on a line already at the purchased 10 is refused with the excess message. Adding
    // A1 again is refused the same way and adds no second line.
    QTest::keyClick(g, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(Celda(g, 1, 2), u"10.00"_s);
    Articulo(u"A1"_s);
    QCOMPARE(v->NumPartidasDevolucion, 1);
    QCOMPARE(Celda(g, 1, 2), u"10.00"_s);
    // Minus stops at one unit; plus and the same article again raise it.
    Editar(1, 2, u"2"_s);
    g->setCurrentCell(0, 0);
    // The second minus at one unit is ignored without a message. The cost is now 15, so the amount
    // is 15.
    QTest::keyClick(g, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(g, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(Celda(g, 1, 2), u"1.00"_s);
    QCOMPARE(Celda(g, 1, 4), u"15.00"_s);
    QTest::keyClick(g, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(Celda(g, 1, 2), u"2.00"_s);
    Articulo(u"A1"_s);
    // Adding A1 again raises the line to 3 (shown unformatted as "3"), giving 3×15=45 and a
    // subtotal label of 45.
    QCOMPARE(Celda(g, 1, 2), u"3"_s);
    QCOMPARE(Celda(g, 1, 4), u"45.00"_s);
    QCOMPARE(v->lblsubtotal->text(), u"45"_s);
    // Each line is put back to its own quantity.
    Articulo(u"B2"_s);
    // B2 was bought as 2, so 3 is refused and only that line goes back to its 2. The subtotal is
    // 45+2×20=85.
    Editar(2, 2, u"3"_s);
    QCOMPARE(Celda(g, 2, 2), u"2.00"_s);
    QCOMPARE(Celda(g, 1, 2), u"3"_s);
    QCOMPARE(v->lblsubtotal->text(), u"85"_s);
    const QString excede = u"Kantelo | La cantidad del Articulo A1 a devolver excede la cantidad Registrada"_s;
    // In order: 11 exceeds, 0 is refused, plus exceeds, A1 again exceeds, B2 at 3 exceeds. The
    // minus stop adds none.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno),
             (QStringList{excede, u"Kantelo | La cantidad del Articulo A1 a devolver debe ser mayor a cero"_s, excede,
                          excede, u"Kantelo | La cantidad del Articulo B2 a devolver excede la cantidad Registrada"_s}));
}

void tst_frmDevoluciones::totales()
{
    MensajesGrabadora mensajes;
    frmDevoluciones *v = Abrir(1);
    Folio(u"20"_s);
    Articulo(u"A1"_s);
    Articulo(u"E5"_s);
    // A1 becomes 10×10=100 and E5 becomes 5×10=50. Only A1 carries 16%, so tax is 16 and the total
    // is 166.
    Editar(1, 3, u"10"_s);
    Editar(2, 3, u"10"_s);
    QCOMPARE(Celda(v->MSFGDevoluciones, 1, 4), u"100.00"_s);
    QCOMPARE(Celda(v->MSFGDevoluciones, 2, 4), u"50.00"_s);
    QCOMPARE(v->lblsubtotal->text(), u"150"_s);
    QCOMPARE(v->tdbImpuesto->Valor(), Decimal(16));
    QCOMPARE(v->tdbTotal->Valor(), Decimal(166));
    QCOMPARE(v->tdbTotal->text(), u"$166.00"_s);
    // Clearing the tax box drops the tax to zero and the total to the subtotal. Checking it again
    // brings back 166.
    v->chckImpuesto->setChecked(false);
    QVERIFY(v->tdbImpuesto->Valor().EsCero());
    QCOMPARE(v->tdbTotal->Valor(), Decimal(150));
    v->chckImpuesto->setChecked(true);
    QCOMPARE(v->tdbTotal->Valor(), Decimal(166));
    // Every line deleted: zero everywhere.
    QTableWidget *g = v->MSFGDevoluciones;
    // Delete on the first row twice removes both lines, because the second line moves up into row
    // 0.
    for (int i = 0; i < 2; ++i) {
        g->setFocus();
        g->setCurrentCell(0, 0);
        QTest::keyClick(g, Qt::Key_Delete);
    }
    QCOMPARE(v->NumPartidasDevolucion, 0);
    QCOMPARE(v->lblsubtotal->text(), u"0"_s);
    QVERIFY(v->tdbTotal->Valor().EsCero());
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmDevoluciones::guardar()
{
    MensajesGrabadora mensajes;
    frmDevoluciones *v = Abrir(1);
    Folio(u"20"_s);
    Articulo(u"A1"_s);
    Articulo(u"B2"_s);
    // A1 at 6×13=78 and B2 at 2×1,250.50=2501 give a subtotal of 2579. 16% on both gives 412.64,
    // for a total of 2991.64.
    Editar(1, 2, u"6"_s);
    Editar(2, 3, u"1250.5"_s);
    QCOMPARE(Celda(v->MSFGDevoluciones, 2, 3), u"1,250.50"_s);
    // 300 characters in all, with a quote, to check that they are stored whole. Trailing padding
    // is ignored by the trimmed compare.
    const QString observaciones = u"O'BRIEN "_s + QString(292, u'X');
    v->txtObservaciones->setPlainText(observaciones);
    // The DEP- counter is read before saving. The save uses the next value as the movement number
    // and advances the counter by one.
    const qint64 depMenos = ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'DEP-'"_s);
    v->CmdGuardar->click();
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | Se Genero la Devolución al Proveedor 1"_s});
    // The printout is asked for once, with folio 1 and the 2579 subtotal. The window then closes
    // by itself.
    QCOMPARE(m_impresos, QStringList{u"1 2579"_s});
    QTRY_VERIFY(m_ventana.isNull());
    const QString abarrotes = QString::number(ProveedorLlamado(u"ABARROTES DEL NORTE"_s));
    QCOMPARE(Renglones(u"SELECT STATUS, FOLIO, PROVEEDOR, ALMACEN, FOLIOREGISTRO, PARIDAD, MONEDA, IMPORTE, "
                       u"IMPUESTO, TOTAL, QUIEN, VIMPUESTO FROM DEVOLUCIONES"_s),
             u"STATUS=A FOLIO=1 PROVEEDOR="_s + abarrotes +
                 u" ALMACEN=1 FOLIOREGISTRO=20 PARIDAD=0 MONEDA=P IMPORTE=2579 IMPUESTO=412.64 TOTAL=2991.64 "
                 u"QUIEN=COMPRAS VIMPUESTO=1"_s);
    QCOMPARE(Valor(u"SELECT OBSERVACIONES FROM DEVOLUCIONES"_s).toString().trimmed(), observaciones);
    QCOMPARE(Renglones(u"SELECT PARTIDA, ARTICULO, CANTIDAD, COSTO, IMPUESTO, IMPORTE FROM DETDEVOLUCIONES "
                       u"ORDER BY PARTIDA"_s),
             u"PARTIDA=1 ARTICULO=A1 CANTIDAD=6 COSTO=13 IMPUESTO=16 IMPORTE=78 / "
             u"PARTIDA=2 ARTICULO=B2 CANTIDAD=2 COSTO=1250.5 IMPUESTO=16 IMPORTE=2501"_s);
    QCOMPARE(Renglones(u"SELECT MOVIMIENTO, REFERENCIA, CPTOREF, QUIEN FROM MOVTOS WHERE CONCEPTO = 'DEP-'"_s),
             u"MOVIMIENTO="_s + QString::number(depMenos + 1) + u" REFERENCIA=1 CPTOREF= QUIEN=COMPRAS"_s);
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'DEP-'"_s), depMenos + 1);
    QCOMPARE(Renglones(u"SELECT ARTICULO, EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = '1' AND ARTICULO IN "
                       u"('A1', 'B2') ORDER BY ARTICULO"_s),
             u"ARTICULO=A1 EXISTENCIA=54 / ARTICULO=B2 EXISTENCIA=3"_s);

    // A second return of the purchase proposes what the first left.
    mensajes.limpiar();
    v = Abrir(1);
    Folio(u"20"_s);
    Articulo(u"A1"_s);
    // The first return took 6 of the 10 A1, so 4 are proposed. All of B2 was returned, so a second
    // B2 is refused as excess.
    QCOMPARE(Fila(1), u"A1|MONITOR|4.00|13.00|52.00|q|16.00"_s);
    Articulo(u"B2"_s);
    QCOMPARE(v->NumPartidasDevolucion, 1);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno),
             QStringList{u"Kantelo | La cantidad del Articulo B2 a devolver excede la cantidad Registrada"_s});
}

void tst_frmDevoluciones::guardarRechazada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<QString>("entretanto"); // run after the line was added
    QTest::addColumn<QString>("mensaje");
    for (const QString &m : BaseDePrueba::Motores()) {
        // Return 7 takes 1 B2 of register 20 after the line was added, so the save's own recheck
        // finds more returned than bought.
        QTest::newRow(NombreFila(m, "otra devolucion de 1 B2 entretanto"))
            << m << u"B2"_s
            << u"INSERT INTO DETDEVOLUCIONES (FOLIO, PARTIDA, ARTICULO, CANTIDAD) VALUES (7, 1, 'B2', 1)"_s
            << u"La cantidad del Articulo B2 excede la Registrada"_s;
        // 5 E5 against a stock of 4.996 must be refused, even though the gap is only a fraction.
        QTest::newRow(NombreFila(m, "5 de E5 contra 4.996"))
            << m << u"E5"_s << QString() << u"No cuenta con suficiente Existencia"_s;
        QTest::newRow(NombreFila(m, "sin renglon de existencias"))
            << m << u"B2"_s << u"DELETE FROM EXISTENCIAS WHERE ARTICULO = 'B2'"_s
            << u"No se encontraron Registros en Existencias"_s;
        QTest::newRow(NombreFila(m, "sin concepto DEP-"))
            << m << u"B2"_s << u"UPDATE CONCEPTOS SET CONCEPTO = 'XDEP-' WHERE CONCEPTO = 'DEP-'"_s
            << u"El concepto DEP- no se encuentra registrado"_s;
    }
}

void tst_frmDevoluciones::guardarRechazada()
{
    QFETCH(QString, articulo);
    QFETCH(QString, entretanto);
    QFETCH(QString, mensaje);
    MensajesGrabadora mensajes;
    // Return 7 exists with no detail lines, so nothing counts against register 20 until entretanto
    // inserts one.
    QVERIFY(crearDevolucionProveedor(7, 20, u"A"_s));
    QVERIFY(Ejecutar(u"DELETE FROM DETDEVOLUCIONES"_s));
    frmDevoluciones *v = Abrir(1);
    Folio(u"20"_s);
    Articulo(articulo);
    QCOMPARE(v->NumPartidasDevolucion, 1);
    if (!entretanto.isEmpty())
        QVERIFY(Ejecutar(entretanto));
    // Snapshot of every table a save writes. After the refused save all three must read the same,
    // so no partial write remains.
    const QString antes = Renglones(u"SELECT * FROM DEVOLUCIONES ORDER BY FOLIO"_s) +
                          Renglones(u"SELECT * FROM MOVTOS ORDER BY CONCEPTO, MOVIMIENTO"_s) +
                          Renglones(u"SELECT * FROM EXISTENCIAS ORDER BY ALMACEN, ARTICULO"_s);
    v->CmdGuardar->click();
    QCOMPARE(mensajes.textos(), QStringList{mensaje});
    QCOMPARE(Renglones(u"SELECT * FROM DEVOLUCIONES ORDER BY FOLIO"_s) +
                 Renglones(u"SELECT * FROM MOVTOS ORDER BY CONCEPTO, MOVIMIENTO"_s) +
                 Renglones(u"SELECT * FROM EXISTENCIAS ORDER BY ALMACEN, ARTICULO"_s),
             antes);
    // The window stays open with its line, and no printout is asked for.
    QVERIFY(v->isVisible());
    QVERIFY(m_impresos.isEmpty());
}

void tst_frmDevoluciones::ver()
{
    MensajesGrabadora mensajes;
    QVERIFY(DevolucionGuardada());
    frmDevoluciones *v = Abrir(2, 1);
    QCOMPARE(v->lbltitulos->text(), u"Visualiza una Devolución al Proveedor"_s);
    QCOMPARE(v->lblstatus->text(), u"Registro de Devolución al Proveedor con Folio 1 esta Generada."_s);
    QCOMPARE(v->TDBNDevolucion->Valor(), Decimal(1));
    QCOMPARE(v->txtFolioReg->text(), u"20"_s);
    QCOMPARE(v->txtFolioFactura->text(), u"F-20"_s);
    QCOMPARE(v->txtNombreProveedor->currentText(), u"ABARROTES DEL NORTE"_s);
    QCOMPARE(v->cmbNombreAlmacen->currentText(), u"BODEGA"_s);
    QCOMPARE(v->txtObservaciones->toPlainText(), u"DEVUELTO"_s);
    // The subtotal 130+2501=2631, plus 16% on A1 only (20.80), gives $2,651.80.
    QCOMPARE(v->lblsubtotal->text(), u"2631"_s);
    QCOMPARE(v->tdbTotal->text(), u"$2,651.80"_s);
    // When viewing, the mark and VAT columns are left empty.
    QCOMPARE(Fila(1), u"A1|MONITOR|10.00|13.00|130.00||"_s);
    QCOMPARE(Fila(2), u"E5|LIMPIEZA|2.00|1,250.50|2,501.00||"_s);
    QVERIFY(v->cmdVisualizar->isVisible());
    QList<QWidget *> apagados{v->TDBNDevolucion, v->txtFolioReg,      v->txtFolioFactura,     v->cmbNombreAlmacen,
                              v->txtNombreProveedor, v->txtObservaciones, v->txtArticulo,     v->MSFGDevoluciones,
                              v->txtNombreDescripcion, v->chckImpuesto, v->tdbImpuesto,       v->tdbTotal};
    for (QWidget *w : std::as_const(apagados))
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    // Only Visualizar, Aceptar, Cancelar and the date stay enabled when viewing.
    for (QWidget *w : std::initializer_list<QWidget *>{v->cmdVisualizar, v->CmdGuardar, v->cmdCancelar, v->DTPFecha})
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    v->cmdVisualizar->click();
    QCOMPARE(m_impresos, QStringList{u"1 2631"_s});
    // A later request does not reload it; Aceptar writes nothing and closes.
    v->Abrir(3, 7);
    QCOMPARE(v->Action, 2);
    QCOMPARE(v->VarFolio, 1);
    const QString antes = Renglones(u"SELECT * FROM DEVOLUCIONES"_s) + Renglones(u"SELECT * FROM MOVTOS"_s);
    // Aceptar in view mode writes nothing, shows no message and closes the window.
    v->CmdGuardar->click();
    QTRY_VERIFY(m_ventana.isNull());
    QCOMPARE(Renglones(u"SELECT * FROM DEVOLUCIONES"_s) + Renglones(u"SELECT * FROM MOVTOS"_s), antes);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmDevoluciones::cancelar()
{
    MensajesGrabadora mensajes;
    QVERIFY(DevolucionGuardada());
    // Stock lower now than what was returned: the goods come back anyway.
    QVERIFY(Ejecutar(u"UPDATE EXISTENCIAS SET EXISTENCIA = 1 WHERE ALMACEN = '1' AND ARTICULO = 'E5'"_s));
    const qint64 depMas = ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'DEP+'"_s);
    frmDevoluciones *v = Abrir(3, 1);
    QCOMPARE(v->lbltitulos->text(), u"Cancelar una Devolución al Proveedor"_s);
    QVERIFY(v->cmdVisualizar->isVisible());
    QVERIFY(!v->MSFGDevoluciones->isEnabled());
    v->CmdGuardar->click();
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno),
             QStringList{u"Kantelo | El Registro de Devolución al Proveedor con Folio 1 fue Cancelado"_s});
    QTRY_VERIFY(m_ventana.isNull());
    QCOMPARE(Renglones(u"SELECT STATUS FROM DEVOLUCIONES WHERE FOLIO = 1"_s), u"STATUS=C"_s);
    QCOMPARE(Renglones(u"SELECT MOVIMIENTO, REFERENCIA, CPTOREF, QUIEN FROM MOVTOS WHERE CONCEPTO = 'DEP+'"_s),
             u"MOVIMIENTO="_s + QString::number(depMas + 1) + u" REFERENCIA=1 CPTOREF= QUIEN=<nulo>"_s);
    QCOMPARE(Renglones(u"SELECT ARTICULO, EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = '1' AND ARTICULO IN "
                       u"('A1', 'E5') ORDER BY ARTICULO"_s),
             u"ARTICULO=A1 EXISTENCIA=60 / ARTICULO=E5 EXISTENCIA=3"_s);

    // Twice: the second is refused and gives nothing back again.
    mensajes.limpiar();
    v = Abrir(3, 1);
    QCOMPARE(v->lblstatus->text(), u"Registro de Devolución al Proveedor con Folio 1 esta Cancelada."_s);
    // A second cancel is refused, and only one DEP+ movement exists.
    v->CmdGuardar->click();
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Cancelar Devolución de Proveedor | El Registro de Devolucion de Proveedor con Folio 1 ya "
                         u"ha sido Cancelado"_s});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS WHERE CONCEPTO = 'DEP+'"_s), 1);
    // Deleted before the next Abrir replaces m_ventana, so this window does not outlive the test.
    delete m_ventana;

    // A line whose article lost its stock row: nothing changes.
    mensajes.limpiar();
    // The new return becomes folio 2. With E5's stock row gone, its cancel is refused and its
    // status stays A.
    QVERIFY(DevolucionGuardada());
    QVERIFY(Ejecutar(u"DELETE FROM EXISTENCIAS WHERE ARTICULO = 'E5'"_s));
    v = Abrir(3, 2);
    v->CmdGuardar->click();
    QCOMPARE(mensajes.textos(), QStringList{u"No se encontraron Registros en Existencias"_s});
    QCOMPARE(Renglones(u"SELECT STATUS FROM DEVOLUCIONES WHERE FOLIO = 2"_s), u"STATUS=A"_s);
}

// The return's date typed as no date and put right with the box's own
// keys: the box holds the date it was put right to when Aceptar saves, and
// nothing holds back the save. The return stores the server's time, not
// the box's date.
void tst_frmDevoluciones::fechaCorregida()
{
    MensajesGrabadora mensajes;
    frmDevoluciones *v = Abrir(1);
    QVERIFY(QTest::qWaitForWindowActive(v));
    Folio(u"20"_s);
    Articulo(u"A1"_s);
    // Corregir returns the date it set in the box, or nothing if it could not set one.
    const std::optional<QDate> fecha = FechaCorregida::Corregir(v->DTPFecha);
    QVERIFY(fecha);
    // AlPulsar records every date read from the box when Guardar is pressed.
    const FechaCorregida::AlPulsar alGuardar(v->CmdGuardar, v->DTPFecha);
    QTest::mouseClick(v->CmdGuardar, Qt::LeftButton);
    // The box is read once at save time, and it holds the date that was set.
    QCOMPARE(alGuardar.leidas, QList<QDate>{*fecha});
    QCOMPARE(mensajes.textos(), QStringList{u"Se Genero la Devolución al Proveedor 1"_s});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETDEVOLUCIONES WHERE FOLIO = 1"_s), 1);
}

KANTELO_PRUEBA(tst_frmDevoluciones)
#include "tst_frmDevoluciones.moc"
