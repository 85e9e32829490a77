#include "LibrosPrueba.h"
#include "Pruebas.h"
#include "RutasFuentes.h"

#include "satcatalogs/CeldasXlsx.h"
#include "satcatalogs/LibroExcel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The content of libros/muestra.xls (made by libros/hacer_libros_xls.py).
QList<HojaPrueba> Muestra()
{
    return {
        {u"c_FormaPago"_s,
         {{u"C_FORMAPAGO"_s, u"DESCRIPCION"_s, u"Notas"_s},
          {1.0, u"Efectivo"_s},
          {u"01"_s, u"Texto con clave"_s},
          {QVariant(), u"Sin clave"_s},
          {},
          {2.5, QVariant(), u"fin"_s}}},
        {u"c_Moneda"_s, {{u"C_MONEDA"_s, QVariant(), u"DECIMALES"_s}, {u"MXN"_s, u"Peso Mexicano"_s, 2.0}}},
        {u"Vacía"_s, {{u"C_X"_s}}},
    };
}

// "-" for an empty cell, "n:" and the number, "t:" and the text, across
// the headings; a row kept wider than its last cell is marked, since a
// sheet's width must not cost every row.
QStringList Filas(const LibroExcel::Hoja &hoja)
{
    QStringList filas;
    for (const QVariantList &fila : hoja.filas) {
        QStringList celdas;
        for (qsizetype c = 0; c < qMax(fila.size(), hoja.cabecera.size()); ++c) {
            const QVariant v = fila.value(c);
            if (!v.isValid())
                celdas << u"-"_s;
            else if (v.typeId() == QMetaType::Double)
                celdas << u"n:"_s + QString::number(v.toDouble());
            else
                celdas << u"t:"_s + v.toString();
        }
        if (!fila.isEmpty() && !fila.last().isValid())
            celdas << u"<más ancha>"_s;
        filas << celdas.join(u'|');
    }
    return filas;
}

// Where the sheet read for a bulk import differs from the whole reading
// compacted, cell by cell; empty when it does not.
QString DiferenciaCompacta(const LibroExcel &libro, const QString &nombre, const QStringList &columnas)
{
    const std::optional<LibroExcel::HojaCompacta> directa = libro.LeerHojaCompacta(nombre, columnas);
    const std::optional<LibroExcel::Hoja> hoja = libro.LeerHoja(nombre, columnas);
    if (!hoja || !directa)
        return hoja || directa ? u"leída solo por una lectura"_s : QString();
    const LibroExcel::HojaCompacta esperada = LibroExcel::Compactar(*hoja, columnas);
    if (directa->nombre != esperada.nombre || directa->cabecera != esperada.cabecera)
        return u"nombre o cabecera: "_s + directa->cabecera.join(u',');
    if (directa->columnas != esperada.columnas || directa->filas != esperada.filas ||
        directa->celdas.size() != esperada.celdas.size())
        return u"filas: "_s + QString::number(directa->Renglones()) + u" en vez de "_s +
               QString::number(esperada.Renglones());
    using Tipo = LibroExcel::HojaCompacta::Celda::Tipo;
    for (qsizetype r = 0; r < esperada.Renglones(); ++r)
        for (qsizetype c = 0; c < esperada.columnas.size(); ++c) {
            const auto &a = directa->En(r, c);
            const auto &b = esperada.En(r, c);
            if (a.tipo != b.tipo || (a.tipo == Tipo::Numero && a.numero != b.numero) ||
                (a.tipo == Tipo::Texto && directa->Texto(a) != esperada.Texto(b)))
                return u"celda %1,%2: "_s.arg(r).arg(c) + directa->Valor(a).toString() + u" en vez de "_s +
                       esperada.Valor(b).toString();
        }
    return {};
}

QString Fixture()
{
    return RutasFuentes::Pruebas() + u"/satcatalogs/libros/muestra.xls"_s;
}

} // namespace

// The workbook reader: an .xls and an .xlsx of one content read alike, and
// a file that is no workbook is refused without harm.
class tst_LibroExcel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mismoContenido_data();
    void mismoContenido();
    void rechazados_data();
    void rechazados();
    void cabeceraLarga();
    void xmlDeLaHoja_data();
    void xmlDeLaHoja();
    void compactaGrande_data();
    void compactaGrande();
    void compactaDeEntradaRota();
    void lecturaDirecta_data();
    void lecturaDirecta();

private:
    QTemporaryDir m_dir;
};

void tst_LibroExcel::mismoContenido_data()
{
    QTest::addColumn<QString>("archivo"); // empty: an .xlsx written here
    QTest::addColumn<bool>("constante");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("xls") << Fixture() << false << QString();
    QTest::newRow("xlsx") << QString() << false << u"muestra.xlsx"_s;
    QTest::newRow("xlsx en línea") << QString() << true << u"muestra.xlsx"_s;
    QTest::newRow("XLSX en mayúsculas") << QString() << false << u"MUESTRA.XLSX"_s;
}

void tst_LibroExcel::mismoContenido()
{
    QFETCH(QString, archivo);
    QFETCH(bool, constante);
    QFETCH(QString, nombre);
    if (archivo.isEmpty()) {
        archivo = m_dir.filePath(nombre);
        QVERIFY(EscribirXlsx(archivo, Muestra(), constante));
    }
    QVERIFY(!archivo.isEmpty());

    LibroExcel libro;
    QVERIFY(libro.Abrir(archivo));
    QCOMPARE(libro.Hojas(), QStringList({u"c_FormaPago"_s, u"c_Moneda"_s, u"Vacía"_s}));
    QCOMPARE(libro.Columnas(), QStringList({u"C_FORMAPAGO"_s, u"DESCRIPCION"_s, u"Notas"_s, u"C_MONEDA"_s,
                                            u"F2"_s, u"DECIMALES"_s, u"C_X"_s}));

    // Sheets are found without regard to case; a key typed as text keeps
    // its zero, one typed as a number does not; a blank row stays.
    const auto forma = libro.LeerHoja(u"C_FORMAPAGO"_s);
    QVERIFY(forma);
    QCOMPARE(forma->nombre, u"c_FormaPago"_s);
    QCOMPARE(forma->Columna(u"descripcion"_s), 1);
    QCOMPARE(forma->Columna(u"NoEsta"_s), -1);
    QCOMPARE(Filas(*forma), QStringList({u"n:1|t:Efectivo|-"_s, u"t:01|t:Texto con clave|-"_s,
                                          u"-|t:Sin clave|-"_s, u"-|-|-"_s, u"n:2.5|-|t:fin"_s}));

    // Only the named columns below the headings; the headings stay whole.
    const auto descripcion = libro.LeerHoja(u"c_FormaPago"_s, {u"descripcion"_s, u"NoEsta"_s});
    QVERIFY(descripcion);
    QCOMPARE(descripcion->cabecera, forma->cabecera);
    QCOMPARE(Filas(*descripcion), QStringList({u"-|t:Efectivo|-"_s, u"-|t:Texto con clave|-"_s,
                                                u"-|t:Sin clave|-"_s, u"-|-|-"_s, u"-|-|-"_s}));

    const auto moneda = libro.LeerHoja(u"c_moneda"_s);
    QVERIFY(moneda);
    QCOMPARE(moneda->cabecera, QStringList({u"C_MONEDA"_s, u"F2"_s, u"DECIMALES"_s}));
    QCOMPARE(Filas(*moneda), QStringList({u"t:MXN|t:Peso Mexicano|n:2"_s}));

    const auto vacia = libro.LeerHoja(u"vacía"_s);
    QVERIFY(vacia);
    QCOMPARE(vacia->cabecera, QStringList({u"C_X"_s}));
    QVERIFY(vacia->filas.isEmpty());

    QVERIFY(!libro.LeerHoja(u"c_Pais"_s));

    // The reading for a bulk import gives the same cells, a column asked
    // twice or missing included.
    const QStringList columnas{u"descripcion"_s, u"NoEsta"_s, u"c_formapago"_s, u"Descripcion"_s, u"notas"_s};
    for (const QString &hoja : libro.Hojas())
        QCOMPARE(DiferenciaCompacta(libro, hoja, columnas), QString());
    QCOMPARE(DiferenciaCompacta(libro, u"c_moneda"_s, {u"DECIMALES"_s, u"C_MONEDA"_s}), QString());
    QVERIFY(!libro.LeerHojaCompacta(u"c_Pais"_s, columnas));
}

void tst_LibroExcel::rechazados_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("origen"); // "xls", "xlsx", or the text the file holds
    QTest::addColumn<qint64>("largo");   // bytes kept, -1 all
    QTest::addColumn<QString>("razon");  // empty: no reader for that kind of file
    const QString noXls = u"no es un libro de Excel 97-2003 (.xls)"_s;
    const QString noXlsx = u"no es un libro de Excel (.xlsx), o está incompleto"_s;
    QTest::newRow("xlsx truncado") << u"corto.xlsx"_s << u"xlsx"_s << qint64(600) << noXlsx;
    QTest::newRow("xls truncado") << u"corto.xls"_s << u"xls"_s << qint64(1500) << u"está incompleto o dañado"_s;
    QTest::newRow("texto llamado xls") << u"texto.xls"_s << u"no soy un libro"_s << qint64(-1) << noXls;
    QTest::newRow("texto llamado xlsx") << u"texto.xlsx"_s << u"no soy un libro"_s << qint64(-1) << noXlsx;
    QTest::newRow("xls llamado xlsx") << u"cambiado.xlsx"_s << u"xls"_s << qint64(-1) << noXlsx;
    QTest::newRow("xlsx llamado xls") << u"cambiado.xls"_s << u"xlsx"_s << qint64(-1) << noXls;
    QTest::newRow("xlsm") << u"macros.xlsm"_s << u"xlsx"_s << qint64(-1) << QString();
    QTest::newRow("vacío") << u"vacio.xlsx"_s << QString() << qint64(-1) << noXlsx;
}

void tst_LibroExcel::rechazados()
{
    QFETCH(QString, nombre);
    QFETCH(QString, origen);
    QFETCH(qint64, largo);
    QByteArray datos;
    if (origen == u"xls" || origen == u"xlsx") {
        QString fuente = Fixture();
        if (origen == u"xlsx") {
            fuente = m_dir.filePath(u"fuente.xlsx"_s);
            QVERIFY(EscribirXlsx(fuente, Muestra()));
        }
        QFile f(fuente);
        QVERIFY(f.open(QIODevice::ReadOnly));
        datos = f.readAll();
    } else {
        datos = origen.toUtf8();
    }
    if (largo >= 0)
        datos.truncate(largo);
    const QString ruta = m_dir.filePath(nombre);
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
    f.close();

    LibroExcel libro;
    QVERIFY(!libro.Abrir(ruta));
    QFETCH(QString, razon);
    QCOMPARE(libro.Razon(), razon);
    QVERIFY(libro.Hojas().isEmpty());
    QVERIFY(libro.Columnas().isEmpty());
    QVERIFY(!libro.LeerHoja(u"c_FormaPago"_s));
}

void tst_LibroExcel::cabeceraLarga()
{
    // Headings are read from the start of each sheet only: one longer than
    // that start must still come whole.
    QStringList titulos;
    QVariantList cabecera;
    for (char16_t letra = u'A'; letra <= u'E'; ++letra) {
        titulos << QString(30000, QChar(letra)); // a cell holds at most 32,767 characters
        cabecera << titulos.last();
    }
    titulos << u"F"_s;
    cabecera << u"F"_s;
    const QString ruta = m_dir.filePath(u"larga.xlsx"_s);
    QVERIFY(EscribirXlsx(ruta, {{u"c_Larga"_s, {cabecera, {1.0, 2.0}}}}, true));
    LibroExcel libro;
    QVERIFY(libro.Abrir(ruta));
    QCOMPARE(libro.Columnas(), titulos);
    const auto hoja = libro.LeerHoja(u"c_Larga"_s);
    QVERIFY(hoja);
    QCOMPARE(Filas(*hoja), QStringList{u"n:1|n:2|-|-|-|-"_s});
}

// What spreadsheet programs and hand-made files put in a sheet's XML, read
// as an XML reader reads it, whichever way the reader goes through it:
// references resolved, runs joined and phonetic hints left out, a carriage
// return turned into a line break, a prefixed element by its local name;
// a document that is not well formed is not read at all.
void tst_LibroExcel::xmlDeLaHoja_data()
{
    QTest::addColumn<QByteArray>("fila");    // the sheet's second row
    QTest::addColumn<QStringList>("filas"); // as Filas gives them; empty: the sheet is not read
    const auto texto = [](const QByteArray &t) -> QByteArray {
        return "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is>" + t + "</is></c></row>";
    };
    QTest::newRow("referencias") << texto("<t>a&amp;b &lt;c&gt; &quot;d&quot; &apos;e&apos; &#241;&#xF1;</t>")
                                 << QStringList{u"t:a&b <c> \"d\" 'e' ññ|-"_s};
    QTest::newRow("texto enriquecido")
        << texto("<r><rPr><b/></rPr><t>ja</t></r><r><t xml:space=\"preserve\">món </t></r>"
                 "<rPh sb=\"0\" eb=\"1\"><t>X</t></rPh>")
        << QStringList{u"t:jamón |-"_s};
    QTest::newRow("retorno de carro") << texto("<t>a\r\nb\tc</t>") << QStringList{u"t:a\nb\tc|-"_s};
    QTest::newRow("CDATA") << texto("<t><![CDATA[<x>&]]></t>") << QStringList{u"t:<x>&|-"_s};
    QTest::newRow("sin referencia y en minúsculas")
        << QByteArray("<row><c r=\"b2\"><v>7</v></c><c><v>8</v></c></row>") << QStringList{u"-|n:7|n:8"_s};
    QTest::newRow("vacías") << QByteArray("<row r=\"2\"><c r=\"A2\"/><c r=\"B2\"><v/></c></row>")
                            << QStringList{u"-|t:"_s};
    QTest::newRow("números en otras formas")
        << QByteArray("<row r=\"2\"><c r=\"A2\"><v>1E-05</v></c><c r=\"B2\"><v> 12 </v></c>"
                      "<c r=\"C2\"><v>-0.125</v></c><c r=\"D2\"><v>12a</v></c></row>")
        << QStringList{u"n:1e-05|n:12|n:-0.125|t:12a"_s};
    QTest::newRow("prefijo declarado en la fila")
        << QByteArray("<x:row r=\"2\" xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                      "<x:c r=\"A2\" t=\"str\"><x:f>1+1</x:f><x:v>2</x:v></x:c></x:row>")
        << QStringList{u"t:2|-"_s};
    QTest::newRow("comentario e instrucción")
        << QByteArray("<row r=\"2\"><c r=\"A2\"><v>4<!-- nota -->2</v></c><?algo x?></row>")
        << QStringList{u"n:42|-"_s};
    QTest::newRow("compartida sin tabla") << QByteArray("<row r=\"2\"><c r=\"A2\" t=\"s\"><v>3</v></c></row>")
                                          << QStringList{u"t:|-"_s};
    QTest::newRow("etiquetas cruzadas") << QByteArray("<row r=\"2\"><c r=\"A2\"><v>1</c></v></row>")
                                        << QStringList();
    QTest::newRow("prefijo sin declarar") << QByteArray("<row r=\"2\"><y:c r=\"A2\"><v>1</v></y:c></row>")
                                          << QStringList();
    QTest::newRow("elemento dentro del valor")
        << QByteArray("<row r=\"2\"><c r=\"A2\"><v>1<b/></v></c></row>") << QStringList();
    QTest::newRow("entidad desconocida") << QByteArray("<row r=\"2\"><c r=\"A2\"><v>&nbsp;</v></c></row>")
                                         << QStringList();
    QTest::newRow("carácter prohibido") << QByteArray("<row r=\"2\"><c r=\"A2\"><v>\x01</v></c></row>")
                                        << QStringList();
    QTest::newRow("atributo repetido") << QByteArray("<row r=\"2\"><c r=\"A2\" r=\"B2\"><v>1</v></c></row>")
                                       << QStringList();
    QTest::newRow("UTF-8 roto") << QByteArray("<row r=\"2\"><c r=\"A2\" t=\"str\"><v>\xC3(</v></c></row>")
                                << QStringList();
    QTest::newRow("fila 0") << QByteArray("<row r=\"0\"><c r=\"A1\"><v>1</v></c></row>") << QStringList();
    QTest::newRow("fila tras el límite")
        << QByteArray("<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>") << QStringList();
    QTest::newRow("filas desordenadas")
        << QByteArray("<row r=\"3\"><c r=\"A3\"><v>3</v></c></row><row r=\"2\"><c r=\"B2\"><v>2</v></c></row>")
        << QStringList{u"-|n:2"_s, u"n:3|-"_s};
    QTest::newRow("fila repetida")
        << QByteArray("<row r=\"2\"><c r=\"A2\"><v>1</v></c></row><row r=\"2\"><c r=\"B2\"><v>2</v></c></row>")
        << QStringList{u"n:1|n:2"_s};
    QTest::newRow("celda de otra fila")
        << QByteArray("<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B3\"><v>2</v></c></row>")
        << QStringList{u"n:1|-"_s, u"-|n:2"_s};
    QTest::newRow("celda repetida, la última vale")
        << QByteArray("<row r=\"2\"><c r=\"B2\"><v>1</v></c><c r=\"A2\"><v>2</v></c><c r=\"B2\"><v>3</v></c></row>")
        << QStringList{u"n:2|n:3"_s};
    QTest::newRow("fila vacía y fila sin referencia")
        << QByteArray("<row r=\"2\"/><row><c><v>5</v></c><c t=\"inlineStr\"/></row>")
        << QStringList{u"-|-"_s, u"n:5|-"_s};
    QTest::newRow("comentario entre filas")
        << QByteArray("<row r=\"2\"><c r=\"A2\"><v>1</v></c></row><!-- x --><row r=\"3\"><c r=\"B3\"><v>2</v></c></row>")
        << QStringList{u"n:1|-"_s, u"-|n:2"_s};
    QTest::newRow("texto entre celdas")
        << QByteArray("<row r=\"2\"><c r=\"A2\"><v>1</v></c>x<c r=\"B2\"><v>2</v></c></row>")
        << QStringList{u"n:1|n:2"_s};
    QTest::newRow("acentos, referencias y varios textos")
        << QByteArray("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Peña &amp; hijos</t> <t> y más</t></is></c>"
                      "<c r=\"B2\" t=\"str\"><v>&#49;</v></c></row>")
        << QStringList{u"t:Peña & hijos y más|t:1"_s};
    QTest::newRow("fórmula, estilo y otros atributos")
        << QByteArray("<row r=\"2\" spans=\"1:2\" ht=\"15\"><c r=\"A2\" s=\"1\"><f>B2*2</f><v>4</v></c>"
                      "<c r=\"B2\" s=\"2\" t=\"n\"><f t=\"shared\" si=\"0\"/><v>2</v></c></row>")
        << QStringList{u"n:4|n:2"_s};
    QTest::newRow("blancos en las etiquetas")
        << QByteArray("<row r = \"2\" >\n <c r='A2' ><v >1</v ></c\t></row >") << QStringList{u"n:1|-"_s};
    QTest::newRow("valor dos veces") << QByteArray("<row r=\"2\"><c r=\"A2\"><v>1</v><v>x</v></c></row>")
                                     << QStringList{u"t:x|-"_s};
    QTest::newRow("columna más allá de XFD")
        << QByteArray("<row r=\"2\"><c r=\"XFE2\"><v>1</v></c></row>") << QStringList();
    QTest::newRow("fin de fila que no cierra")
        << QByteArray("<row r=\"2\"><c r=\"A2\"><v>1</v></c></c></row>") << QStringList();
}

void tst_LibroExcel::xmlDeLaHoja()
{
    QFETCH(QByteArray, fila);
    QFETCH(QStringList, filas);
    const QString ruta = m_dir.filePath(u"crudo.xlsx"_s);
    QVERIFY(EscribirXlsxCrudo(ruta, u"Hoja"_s,
                              "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>A</t></is></c>"
                              "<c r=\"B1\" t=\"inlineStr\"><is><t>B</t></is></c></row>" + fila));
    LibroExcel libro;
    std::optional<LibroExcel::Hoja> hoja;
    if (libro.Abrir(ruta))
        hoja = libro.LeerHoja(u"Hoja"_s);
    QCOMPARE(hoja ? Filas(*hoja) : QStringList(), filas);
    if (hoja)
        QCOMPARE(hoja->cabecera.mid(0, 2), (QStringList{u"A"_s, u"B"_s}));
    // The reading for a bulk import finds the same cells, whether it reads
    // the document itself or leaves it to the whole reading.
    for (const QStringList &columnas : {QStringList{u"A"_s, u"B"_s}, QStringList{u"b"_s, u"C"_s, u"a"_s, u"B"_s}})
        QCOMPARE(DiferenciaCompacta(libro, u"Hoja"_s, columnas), QString());
}

// A sheet of megabytes is read in pieces: rows cut across them, a head or
// a tail longer than one, must come out as the whole reading finds them.
void tst_LibroExcel::compactaGrande_data()
{
    // 0 shared strings, 1 inline strings; written here: 2 with a long tail,
    // 3 with a row again far below, 4 with no row numbers
    QTest::addColumn<int>("modo");
    QTest::newRow("cadenas compartidas") << 0;
    QTest::newRow("textos en línea") << 1;
    QTest::newRow("cola larga") << 2;
    QTest::newRow("fila repetida lejos") << 3;
    QTest::newRow("filas sin número") << 4;
}

void tst_LibroExcel::compactaGrande()
{
    QFETCH(int, modo);
    const QString ruta = m_dir.filePath(u"grande.xlsx"_s);
    if (modo < 2) {
        QList<QVariantList> filas{{u"Clave"_s, u"Nombre"_s, u"Precio"_s}};
        for (int i = 1; i <= 40000; ++i)
            filas.append({u"C%1"_s.arg(i), i % 7 ? QVariant(u"Artículo número %1 & más"_s.arg(i)) : QVariant(),
                          i * 1.25});
        QVERIFY(EscribirXlsx(ruta, {{u"Hoja"_s, filas}}, modo == 1));
    } else {
        QByteArray filas = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Clave</t></is></c>"
                           "<c r=\"B1\" t=\"inlineStr\"><is><t>Nombre</t></is></c></row>";
        for (int i = 2; i <= 30000; ++i) {
            const QByteArray n = QByteArray::number(i);
            if (modo == 4)
                filas += "<row><c><v>" + n + "</v></c><c t=\"str\"><v>fila " + n + "</v></c></row>";
            else
                filas += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n +
                         "\" t=\"str\"><v>fila &lt;" + n + "&gt;</v></c></row>\n";
        }
        if (modo == 3) // blanks first, for the row to start a piece of its own
            filas += QByteArray(2 * 1024 * 1024, ' ') + "<row r=\"5\"><c r=\"A5\"><v>99</v></c></row>";
        QVERIFY(EscribirXlsxCrudo(ruta, u"Hoja"_s, filas, modo == 2 ? 3 * 1024 * 1024 : 0));
    }
    LibroExcel libro;
    QVERIFY(libro.Abrir(ruta));
    const QStringList columnas{u"Nombre"_s, u"Precio"_s, u"Clave"_s};
    QCOMPARE(DiferenciaCompacta(libro, u"Hoja"_s, columnas), QString());
    const auto hoja = libro.LeerHojaCompacta(u"Hoja"_s, columnas);
    QVERIFY(hoja);
    QCOMPARE(hoja->Renglones(), modo < 2 ? 40000 : 29999);
}

// A sheet whose deflated bytes are damaged midway: the reading for a bulk
// import, which inflates it itself, must not find more than the whole
// reading finds.
void tst_LibroExcel::compactaDeEntradaRota()
{
    QList<QVariantList> filas{{u"Clave"_s, u"Precio"_s}};
    for (int i = 1; i <= 20000; ++i)
        filas.append({u"C%1"_s.arg(i), i * 0.5});
    const QString ruta = m_dir.filePath(u"rota.xlsx"_s);
    QVERIFY(EscribirXlsx(ruta, {{u"Hoja"_s, filas}}, true));
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::ReadWrite));
    QByteArray datos = archivo.readAll();
    const qsizetype parte = datos.indexOf("xl/worksheets/sheet1.xml");
    QVERIFY(parte > 0);
    datos.replace(parte + 5000, 64, QByteArray(64, '\xFF'));
    QVERIFY(archivo.seek(0));
    QCOMPARE(archivo.write(datos), datos.size());
    archivo.close();

    LibroExcel libro;
    QVERIFY(libro.Abrir(ruta));
    QCOMPARE(DiferenciaCompacta(libro, u"Hoja"_s, {u"Precio"_s, u"Clave"_s}), QString());
    QVERIFY(!libro.LeerHojaCompacta(u"Hoja"_s, {u"Precio"_s, u"Clave"_s}));
}

namespace {

// A sheet part of 'filas' rows below the headings: an inline text, a
// number and a shared string in each; 'movida', when above 0, is written
// again after the last row, out of order.
QByteArray ParteDeFilas(int filas, int movida)
{
    const auto fila = [](int r) -> QByteArray {
        const QByteArray n = QByteArray::number(r);
        return "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>N" + n + "</t></is></c><c r=\"B" +
               n + "\"><v>" + QByteArray::number(r) + ".5</v></c><c r=\"C" + n + "\" t=\"s\"><v>0</v></c></row>";
    };
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                     "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>ARTICULO</t></is></c></row>";
    for (int r = 2; r <= filas + 1; ++r)
        if (r != movida)
            xml += fila(r);
    if (movida > 0)
        xml += fila(movida);
    return xml + "</sheetData></worksheet>";
}

} // namespace

void tst_LibroExcel::lecturaDirecta_data()
{
    // The direct reading itself, fed as the inflating feeds it: pieces of
    // any size, read here or on threads and joined in order.
    QTest::addColumn<int>("hilos");
    QTest::addColumn<int>("pieza");
    QTest::addColumn<int>("movida");
    for (const int hilos : {0, 1, 3})
        for (const int pieza : {1, 97, 4096, 1 << 20}) {
            const QByteArray nombre = QByteArray(QByteArray::number(hilos) + " hilos, piezas de " + QByteArray::number(pieza));
            QTest::newRow(nombre.constData()) << hilos << pieza << 0;
            if (pieza == 4096)
                QTest::newRow(QByteArray(nombre + ", fila fuera de orden").constData()) << hilos << pieza << 20;
        }
}

void tst_LibroExcel::lecturaDirecta()
{
    QFETCH(int, hilos);
    QFETCH(int, pieza);
    QFETCH(int, movida);
    constexpr int Filas = 3000;
    const QByteArray parte = ParteDeFilas(Filas, movida);
    LibroExcel::HojaCompacta hoja;
    hoja.columnas = {0, 1, 2};
    hoja.textos = "COMPARTIDA";
    const std::vector<CeldasXlsx::Cadena> cadenas{{0, 10}};
    CeldasXlsx::Lectura lectura(cadenas, hoja, parte.size(), hilos);
    QByteArray ventana;
    qsizetype tomados = 0;
    for (qsizetype desde = 0; desde < parte.size() && tomados >= 0; desde += pieza) {
        ventana += parte.mid(desde, pieza);
        tomados = lectura.Dar(ventana, false);
        if (tomados >= 0)
            ventana.remove(0, tomados);
    }
    if (tomados >= 0)
        tomados = lectura.Dar(ventana, true);
    if (movida > 0) {
        // A row out of order is the general reading's to place.
        QCOMPARE(tomados, -1);
        QVERIFY(!lectura.Hecha());
        return;
    }
    QVERIFY(tomados >= 0);
    QVERIFY(lectura.Hecha());
    QCOMPARE(hoja.Renglones(), Filas);
    using Tipo = LibroExcel::HojaCompacta::Celda::Tipo;
    const auto Bytes = [](std::string_view v) { return QByteArray(v.data(), qsizetype(v.size())); };
    for (qsizetype i = 0; i < Filas; ++i) {
        const int r = int(i) + 2;
        QCOMPARE(hoja.filas[i], r);
        QCOMPARE(hoja.En(i, 0).tipo, Tipo::Texto);
        QCOMPARE(Bytes(hoja.Texto(hoja.En(i, 0))), "N" + QByteArray::number(r));
        QCOMPARE(hoja.En(i, 1).tipo, Tipo::Numero);
        QCOMPARE(hoja.En(i, 1).numero, r + 0.5);
        QCOMPARE(Bytes(hoja.Texto(hoja.En(i, 2))), QByteArray("COMPARTIDA"));
    }
}

KANTELO_PRUEBA(tst_LibroExcel)
#include "tst_LibroExcel.moc"
