/*
 * Calls the article rules of ReglasArticulo directly against each engine's database, with no
 * window. Guardar is used in Agregar and Modificar modes with lists of taxes and of tax row
 * numbers to remove, and Leer, LeerImpuestos and Borrar check what was stored. Nuevo, Tasa and
 * Impuestos build the inputs and flatten the stored taxes into comparable text. init skips the
 * database only for latin1, whose data rows have no motor column and which only checks
 * CodigoEnLatin1.
 */
#include "BaseDePrueba.h"
#include "FabricaArticulos.h"
#include "Pruebas.h"

#include "catalogs/ReglasArticulo.h"
#include "core/db/Conexion.h"
#include "core/db/Transaccion.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ReglasArticulo;

namespace {

// Builds an article with code, description, unit, price slots 0 and 5, brand, section, location,
// type and tax keys set; its id is left to Guardar, which in Agregar mode writes the new ID back.
DatosArticulo Nuevo(const QString &codigo)
{
    DatosArticulo d;
    d.articulo = codigo;
    d.descripcion = u"DESCRIPCION "_s + codigo;
    d.unidad = u"PZA"_s;
    d.precios[0] = Decimal::Leer(u"12.3456"_s);
    d.precios[5] = Decimal::Leer(u"6.5"_s);
    d.descripDescuento = u"Descuento:"_s;
    d.marca = 70000; // keys wider than 16 bits are kept
    d.seccion = 1;
    d.ubicacion = 1;
    d.tipoArticulo = u"M"_s;
    d.claveProdServ = u"01010101"_s;
    d.claveUnidad = u"H87"_s;
    d.objetoImp = u"02"_s;
    return d;
}

// A rate tax with the factor "Tasa" and no partida, so the save is the one that numbers it.
Impuesto Tasa(const QString &tipo, const QString &impuesto, const QString &tasa)
{
    return {tipo, impuesto, u"Tasa"_s, Decimal::Leer(tasa), std::nullopt};
}

// "PARTIDA|TIPO|IMPUESTO|TASA" of the article's taxes in PARTIDA order.
QStringList Impuestos(qint32 id)
{
    QList<Impuesto> impuestos;
    // A failed read shows up in the comparison as "<falló>" instead of an empty list.
    if (!LeerImpuestos(id, &impuestos))
        return {u"<falló>"_s};
    QStringList filas;
    for (const Impuesto &i : impuestos)
        filas << QString::number(i.partida.value_or(-1)) + u'|' + i.tipo + u'|' + i.impuesto + u'|' +
                     i.tasa.Redondear(6).Texto();
    return filas;
}

} // namespace

// The article's save apart from its window: one transaction for the article
// and its taxes, the numbering of the tax rows, the code's uniqueness in
// both modes, the removal, and the Latin-1 rule of the code.
class tst_ReglasArticulo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void agregarNumeraLosImpuestos_data() { AgregarMotores(); }
    void agregarNumeraLosImpuestos();
    void modificarAgregaTrasElMayor_data() { AgregarMotores(); }
    void modificarAgregaTrasElMayor();
    void codigoRepetido_data() { AgregarMotores(); }
    void codigoRepetido();
    void falloAMitadNoDejaNada_data() { AgregarMotores(); }
    void falloAMitadNoDejaNada();
    void borrarQuitaSusImpuestos_data() { AgregarMotores(); }
    void borrarQuitaSusImpuestos();
    void latin1_data();
    void latin1();

private:
    BaseDePrueba m_base;
};

void tst_ReglasArticulo::init()
{
    // latin1 needs no database and has no motor column for QFETCH to read.
    if (QByteArray(QTest::currentTestFunction()) == "latin1")
        return;
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(PrepararArticulos());
}

void tst_ReglasArticulo::cleanup()
{
    m_base.Limpiar();
}

// The three new taxes get partidas 1, 2 and 3 in the order given, and the article's code is copied
// into each tax row.
void tst_ReglasArticulo::agregarNumeraLosImpuestos()
{
    const qint32 otro = crearArticulo(u"OTRO"_s);
    QVERIFY(otro > 0);
    DatosArticulo d = Nuevo(u"MUÑOZ-1"_s);
    ErrorBD error;
    QCOMPARE(Guardar(Agregar, d,
                     {Tasa(u"Traslado"_s, u"IVA"_s, u"0.16"_s), Tasa(u"Retencion"_s, u"ISR"_s, u"0.1"_s),
                      Tasa(u"Traslado"_s, u"IEPS"_s, u"0.265"_s)},
                     {}, &error),
             Resultado::Hecho);
    // The ID is the inserted row's, not another article's with the code.
    QVERIFY(d.id > otro);
    QCOMPARE(Impuestos(d.id), (QStringList{u"1|Traslado|IVA|0.160000"_s, u"2|Retencion|ISR|0.100000"_s,
                                           u"3|Traslado|IEPS|0.265000"_s}));
    std::optional<DatosArticulo> leido;
    QVERIFY(Leer(d.id, &leido));
    QVERIFY(leido);
    QCOMPARE(leido->articulo, u"MUÑOZ-1"_s);
    QCOMPARE(leido->marca, 70000);
    QCOMPARE(leido->precios[0].Texto(), u"12.3456"_s);
    QCOMPARE(leido->precios[5].Redondear(2).Texto(), u"6.50"_s);
    QCOMPARE(leido->objetoImp, u"02"_s);
    QCOMPARE(Valor(u"SELECT ARTICULO FROM IMPUESTOS_ARTICULOS WHERE IDARTICULO = ? AND PARTIDA = 2"_s, {d.id})
                 .toString(),
             u"MUÑOZ-1"_s);
}

void tst_ReglasArticulo::modificarAgregaTrasElMayor()
{
    const qint32 id = crearArticulo(u"A1"_s);
    QVERIFY(id > 0);
    // The stored partidas 1, 2 and 5 leave a gap, so the next number is the highest plus one and
    // not the count plus one, which would give 4.
    QVERIFY(crearImpuestoArticulo(id, 1, u"Traslado"_s, u"IVA"_s, u"0.16"_s));
    QVERIFY(crearImpuestoArticulo(id, 2, u"Retencion"_s, u"ISR"_s, u"0.1"_s));
    QVERIFY(crearImpuestoArticulo(id, 5, u"Traslado"_s, u"IEPS"_s, u"0.08"_s));
    DatosArticulo d = Nuevo(u"A1"_s);
    d.id = id;
    // primera carries partida 1, so it rewrites the stored row 1 to 0.08 instead of adding a row.
    Impuesto primera = Tasa(u"Traslado"_s, u"IVA"_s, u"0.08"_s);
    primera.partida = 1;
    // The row numbered 5 is removed in the same save: the new row still
    // takes 6, after every stored number.
    ErrorBD error;
    QCOMPARE(Guardar(Modificar, d, {primera, Tasa(u"Traslado"_s, u"IVA"_s, u"0.16"_s)}, {2, 5}, &error),
             Resultado::Hecho);
    QCOMPARE(Impuestos(id), (QStringList{u"1|Traslado|IVA|0.080000"_s, u"6|Traslado|IVA|0.160000"_s}));

    // Without any stored row the first new one is 1.
    const qint32 vacio = crearArticulo(u"A2"_s);
    DatosArticulo e = Nuevo(u"A2"_s);
    e.id = vacio;
    QCOMPARE(Guardar(Modificar, e, {Tasa(u"Traslado"_s, u"IVA"_s, u"0.16"_s)}, {}, &error), Resultado::Hecho);
    QCOMPARE(Impuestos(vacio), QStringList{u"1|Traslado|IVA|0.160000"_s});
}

void tst_ReglasArticulo::codigoRepetido()
{
    const qint32 a = crearArticulo(u"X1"_s);
    const qint32 b = crearArticulo(u"X2"_s);
    QVERIFY(a > 0 && b > 0);
    ErrorBD error;
    DatosArticulo nuevo = Nuevo(u"X1"_s);
    // Adding a code that another article already has is refused.
    QCOMPARE(Guardar(Agregar, nuevo, {}, {}, &error), Resultado::CodigoRepetido);
    // Changing X2's code to X1 is refused although the count of X1 is one.
    DatosArticulo cambio = Nuevo(u"X1"_s);
    cambio.id = b;
    QCOMPARE(Guardar(Modificar, cambio, {}, {}, &error), Resultado::CodigoRepetido);
    // Keeping its own code is not a repeat.
    DatosArticulo mismo = Nuevo(u"X2"_s);
    mismo.id = b;
    QCOMPARE(Guardar(Modificar, mismo, {}, {}, &error), Resultado::Hecho);
    // The refused saves left both codes as they were.
    QCOMPARE(Textos(u"SELECT ARTICULO FROM ARTICULOS ORDER BY ID"_s), (QStringList{u"X1"_s, u"X2"_s}));
    // No save, refused ones included, leaves a transaction open.
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
}

void tst_ReglasArticulo::falloAMitadNoDejaNada()
{
    const qint32 id = crearArticulo(u"F1"_s);
    QVERIFY(crearImpuestoArticulo(id, 1, u"Traslado"_s, u"IVA"_s, u"0.16"_s));
    // The tax rows' table goes missing: the article written before them in
    // the same save must not stay.
    QVERIFY(Ejecutar(u"ALTER TABLE IMPUESTOS_ARTICULOS RENAME TO IMPUESTOS_GUARDADOS"_s));
    DatosArticulo d = Nuevo(u"F2"_s);
    ErrorBD error;
    QCOMPARE(Guardar(Agregar, d, {Tasa(u"Traslado"_s, u"IVA"_s, u"0.16"_s)}, {}, &error), Resultado::Fallo);
    // The failed save reports its error through error.
    QVERIFY(error.hay());
    // The open transaction is rolled back after each failed save, before the next step.
    Transaccion::DeshacerAbierta();
    DatosArticulo m = Nuevo(u"F1-NUEVO"_s);
    m.id = id;
    QCOMPARE(Guardar(Modificar, m, {Tasa(u"Traslado"_s, u"IVA"_s, u"0.16"_s)}, {}, &error), Resultado::Fallo);
    Transaccion::DeshacerAbierta();
    // Neither F2 nor the change of F1's code remains.
    QCOMPARE(Textos(u"SELECT ARTICULO FROM ARTICULOS ORDER BY ID"_s), QStringList{u"F1"_s});
}

void tst_ReglasArticulo::borrarQuitaSusImpuestos()
{
    const qint32 a = crearArticulo(u"B1"_s);
    const qint32 b = crearArticulo(u"B2"_s);
    QVERIFY(crearImpuestoArticulo(a, 1, u"Traslado"_s, u"IVA"_s, u"0.16"_s));
    QVERIFY(crearImpuestoArticulo(b, 1, u"Traslado"_s, u"IVA"_s, u"0.16"_s));
    // Borrar removes article B1 and its tax rows, while B2 and its row stay.
    QVERIFY(Borrar(a));
    QCOMPARE(Textos(u"SELECT ARTICULO FROM ARTICULOS"_s), QStringList{u"B2"_s});
    QCOMPARE(Textos(u"SELECT CAST(IDARTICULO AS TEXT) FROM IMPUESTOS_ARTICULOS"_s), QStringList{QString::number(b)});
}

void tst_ReglasArticulo::latin1_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("valido");
    // Ñ and the accented vowels are in Latin-1, while € and the curly quote U+201C are not.
    QTest::newRow("ascii") << u"ABC-123"_s << true;
    QTest::newRow("enie y acentos") << u"MUÑOZ ÁÉÍÓÚ"_s << true;
    QTest::newRow("euro") << u"A€"_s << false;
    QTest::newRow("comillas curvas") << u"A\u201CB"_s << false;
}

void tst_ReglasArticulo::latin1()
{
    QFETCH(QString, codigo);
    QFETCH(bool, valido);
    QCOMPARE(CodigoEnLatin1(codigo), valido);
}

KANTELO_PRUEBA(tst_ReglasArticulo)
#include "tst_ReglasArticulo.moc"
