#include "BaseDePrueba.h"
#include "ImportacionPrueba.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "maintenance/frmImpExp.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using ModImportacion::Catalogo;
using Fin = ModImportacion::Resultado::Fin;

// A description far longer than its column, in the .xls and .xlsx
// workbooks spreadsheet programs write: where the sheet reader reaches it,
// its row is refused by name; where the .xls reader cannot read the
// workbook, the clerk is told so and why, never that a provider is missing.
// Nothing is stored either way.
class tst_ImportacionXls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void descripcionLarga_data();
    void descripcionLarga();

private:
    BaseDePrueba m_base;
    QTemporaryDir m_dir;
};

void tst_ImportacionXls::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg" && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"importacion"_s, EsquemaImportacion));
    QVERIFY(m_dir.isValid());
}

void tst_ImportacionXls::cleanup()
{
    m_base.Limpiar();
}

void tst_ImportacionXls::descripcionLarga_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<bool>("leido"); // else the workbook could not be read
    for (const QString &motor : BaseDePrueba::Motores()) {
        const auto fila = [&](const char *caso, const QString &archivo, const QString &descripcion,
                              bool leido) {
            QTest::newRow(NombreFila(motor, caso)) << motor << archivo << descripcion << leido;
        };
        fila("1,700 letras, xls", u"libro.xls"_s, QString(1700, u'a'), true);
        fila("15,000 letras, xls", u"libro.xls"_s, QString(15000, u'ñ'), true);
        fila("16,500 letras, xls", u"libro.xls"_s, QString(16500, u'a'), false);
        fila("32,767 letras, xls", u"libro.xls"_s, QString(32767, u'ñ'), false);
        // Stored two bytes a character: half as many reach as far.
        fila("9,000 signos de euro, xls", u"libro.xls"_s, QString(9000, u'€'), false);
        fila("32,767 letras, xlsx", u"libro.xlsx"_s, QString(32767, u'a'), true);
    }
}

void tst_ImportacionXls::descripcionLarga()
{
    QFETCH(QString, archivo);
    QFETCH(QString, descripcion);
    QFETCH(bool, leido);
    const QString ruta = m_dir.filePath(archivo);
    // A text follows the long one in the file, as in any real sheet.
    QVERIFY(EscribirLibro(ruta, Catalogo::Articulos,
                          {{{u"ARTICULO"_s, u"LARGO"_s}, {u"DESCRIPCION"_s, descripcion}},
                           {{u"ARTICULO"_s, u"BIEN"_s}, {u"DESCRIPCION"_s, u"CORTA"_s}}}));

    const ModImportacion::Resultado r = ModImportacion::Importar(Catalogo::Articulos, ruta);
    QCOMPARE(int(r.fin), int(leido ? Fin::ConErrores : Fin::LibroIlegible));
    if (leido) {
        QCOMPARE(r.errores.size(), 1);
        QVERIFY2(r.errores.first().startsWith(u"Renglón 2, DESCRIPCION: \""_s),
                 qPrintable(r.errores.first().left(80)));
    }

    // What the window tells.
    MensajesGrabadora mensajes;
    frmImpExp ventana;
    ventana.show();
    ventana.OptArticulos->setChecked(true);
    ventana.txtNomArchivo->setText(ruta);
    QTest::mouseClick(ventana.cmdImportar, Qt::LeftButton);
    const QStringList avisos = Vistos(mensajes, Mensajes::Icono::Informacion);
    QCOMPARE(avisos.size(), 1);
    if (leido) {
        QVERIFY(
            avisos.first().startsWith(u"Importación Documentos | Total Documentos:  2\rTotal Documentos "
                                      u"Registrados:  0\rMensaje de error:\rRenglón 2, DESCRIPCION: \""_s));
    } else {
        QCOMPARE(avisos.first(),
                 u"Importación de Datos | No se pudo leer el libro "_s + QDir::toNativeSeparators(ruta) +
                     u": tiene algo que el lector de libros .xls no interpreta, como una celda de "
                     u"texto muy largo; guárdelo como libro .xlsx e inténtelo de nuevo."_s);
    }
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM ARTICULOS"_s), 0);
}

KANTELO_PRUEBA(tst_ImportacionXls)

#include "tst_ImportacionXls.moc"
