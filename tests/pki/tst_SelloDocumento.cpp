#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "FabricaCertificados.h"
#include "Pruebas.h"

#include "core/base/BASE64.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Consulta.h"
#include "pki/ELECTRONICA.h"
#include "pki/ModEstandarCertificado.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace F = FabricaCertificados;

namespace {

const QString Cadena = u"||4.0|A|7|2023-01-05T10:20:30|PEÑA – € ‘X’||"_s;

// Key and certificate files named, as VARSIS names them, inside the data folder.
bool GuardarVarsis(const QString &cer, const QString &key, const QString &password, const QVariant &dias = {},
                   const QVariant &aviso = {})
{
    return Ejecutar(u"DELETE FROM VARSIS"_s) &&
           Ejecutar(u"INSERT INTO VARSIS (RFC, CONTRIBUYENTE, ARCHCERTIFICADO, SELLO, CONTRAS, LIMITEDIAARCHIVO, "
                    "MENSAJECERTIFICADO) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                    {u"EKU9003173C9"_s, u"ESCUELA KEMPER URGATE SA DE CV"_s, cer, key, BASE64::CodificarBase64(password),
                     dias, aviso});
}

} // namespace

class tst_SelloDocumento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void sellar_data();
    void sellar();
    void vigencia_data();
    void vigencia();

private:
    BaseDePrueba m_base;
    QTemporaryDir m_datos;
    QByteArray m_datosAntes;
};

void tst_SelloDocumento::initTestCase()
{
    m_datosAntes = qgetenv("KANTELO_DATOS");
    QVERIFY(m_datos.isValid());
    qputenv("KANTELO_DATOS", QFile::encodeName(m_datos.path()));
    QVERIFY(QFile::copy(F::CerSAT(), m_datos.filePath(u"sat.cer"_s)));
    QVERIFY(QFile::copy(F::KeySAT(), m_datos.filePath(u"sat.key"_s)));
    F::Opciones otra;
    otra.llave = 1;
    QVERIFY(F::Crear(m_datos.filePath(u"otra"_s), otra, "x"_ba));
}

void tst_SelloDocumento::cleanupTestCase()
{
    if (m_datosAntes.isEmpty())
        qunsetenv("KANTELO_DATOS");
    else
        qputenv("KANTELO_DATOS", m_datosAntes);
}

void tst_SelloDocumento::init()
{
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
}

void tst_SelloDocumento::cleanup()
{
    m_base.Limpiar();
}

void tst_SelloDocumento::sellar_data()
{
    QTest::addColumn<QString>("cer");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("conCadena");
    QTest::addColumn<QStringList>("mensajes");
    const QString sinCadena = u"Aun no se genera la Cadena Original del documento"_s;
    const QString clave = u"La contraseña no corresponde al archivo key"_s;
    const QString vacio = u"A ocurrido un error en su certificado, archivo key o contraseña"_s;
    const QString bloque = u"A ocurrido un error en su certificado,archivo key o contraseña"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "sellado")) << u"sat.cer"_s << u"12345678a"_s << true << QStringList();
        QTest::newRow(NombreFila(motor, "sin cadena original"))
            << u"sat.cer"_s << u"12345678a"_s << false << QStringList{sinCadena};
        QTest::newRow(NombreFila(motor, "contraseña equivocada"))
            << u"sat.cer"_s << u"12345678a "_s << true << QStringList{clave, vacio};
        QTest::newRow(NombreFila(motor, "certificado de otra llave"))
            << u"otra.cer"_s << u"12345678a"_s << true << QStringList{bloque};
    }
}

void tst_SelloDocumento::sellar()
{
    QFETCH(QString, cer);
    QFETCH(QString, password);
    QFETCH(bool, conCadena);
    QFETCH(QStringList, mensajes);
    QVERIFY(GuardarVarsis(cer, u"sat.key"_s, password));
    // A row of another series with the same folio must stay untouched.
    QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (FOLIO, SERIE, CADENAORIG) VALUES (7, 'B', 'otra')"_s));
    if (conCadena)
        QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (FOLIO, SERIE, CADENAORIG) VALUES (?, ?, ?)"_s,
                         {7, u"A"_s, Cadena}));
    MensajesGrabadora grabadora;
    QCOMPARE(ELECTRONICA::GenerarSelloDocumento(u"A"_s, 7), mensajes.isEmpty());
    QCOMPARE(grabadora.textos(), mensajes);

    Consulta q(u"SELECT SERIE, SELLO, CERTIFICADO FROM DATOSELECTRONICA ORDER BY SERIE"_s);
    QVERIFY(q.Ejecutar());
    QMap<QString, QPair<QString, QString>> filas;
    while (q.Siguiente())
        filas.insert(q.Valor(0).toString(), {q.Valor(1).toString(), q.Valor(2).toString()});
    QCOMPARE(filas.value(u"B"_s), (QPair<QString, QString>()));
    if (!mensajes.isEmpty()) {
        // A failed seal leaves nothing that the save could commit.
        QCOMPARE(filas.value(u"A"_s), (QPair<QString, QString>()));
        return;
    }
    QCOMPARE(filas.value(u"A"_s).first.size(), 344);
    QCOMPARE(filas.value(u"A"_s).second.toLower(),
             QString::fromLatin1(QCryptographicHash::hash(Cadena.toUtf8(), QCryptographicHash::Sha256).toHex()));
}

void tst_SelloDocumento::vigencia_data()
{
    QTest::addColumn<qint64>("venceEnSegundos"); // 0: no certificate file
    QTest::addColumn<QVariant>("dias");
    QTest::addColumn<QVariant>("aviso");
    QTest::addColumn<bool>("detiene");
    QTest::addColumn<QString>("mensaje"); // "%1": the expiry date; "%2": the path
    const QString caducado = u"El Certificado ya ha caducado, Ingrese un Certificado y Archivo Llave Renovados; "
                             "Vigencia del Certificado Actual: %1"_s;
    const QString porCaducar = u"CERTIFICADO POR CADUCAR Certificado de Sellos por Caducar; Válido hasta: %1"_s;
    const qint64 dia = 86400;
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "sin archivo")) << qint64(0) << QVariant() << QVariant() << true
                                                        << u"El Certificado Especificado en: %2 No Existe "_s;
        QTest::newRow(NombreFila(motor, "vencido hace una hora"))
            << -3600LL << QVariant() << QVariant() << true << caducado;
        QTest::newRow(NombreFila(motor, "vence en un año")) << 365 * dia << QVariant() << QVariant() << false
                                                            << QString();
        QTest::newRow(NombreFila(motor, "vence en 3 días, aviso por omisión"))
            << 3 * dia << QVariant() << QVariant() << false << porCaducar;
        QTest::newRow(NombreFila(motor, "vence en 3 días, límite 0"))
            << 3 * dia << QVariant(0) << QVariant() << false << porCaducar;
        QTest::newRow(NombreFila(motor, "vence en 8 días, aviso por omisión"))
            << 8 * dia << QVariant() << QVariant() << false << QString();
        QTest::newRow(NombreFila(motor, "vence en 8 días, límite 10"))
            << 8 * dia << QVariant(10) << QVariant(u"OJO:"_s) << false
            << u"OJO: Certificado de Sellos por Caducar; Válido hasta: %1"_s;
        QTest::newRow(NombreFila(motor, "límite 1 nunca avisa"))
            << 3600LL << QVariant(1) << QVariant() << false << QString();
    }
}

void tst_SelloDocumento::vigencia()
{
    QFETCH(qint64, venceEnSegundos);
    QFETCH(QVariant, dias);
    QFETCH(QVariant, aviso);
    QFETCH(bool, detiene);
    QFETCH(QString, mensaje);
    const QString nombre = u"vigencia"_s + QString::number(venceEnSegundos);
    QString esperado = mensaje;
    if (venceEnSegundos != 0) {
        F::Opciones o;
        o.desdeSegundos = -400 * 86400LL;
        o.hastaSegundos = venceEnSegundos;
        QVERIFY(F::Crear(m_datos.filePath(nombre), o, "x"_ba));
        const QDateTime vence = QDateTime::currentDateTimeUtc().addSecs(venceEnSegundos);
        esperado.replace(u"%1"_s, QLocale::system().toString(vence.toLocalTime().date(), QLocale::ShortFormat));
    } else {
        esperado.replace(u"%2"_s, m_datos.filePath(nombre + u".cer"_s));
    }
    QVERIFY(GuardarVarsis(nombre + u".cer"_s, nombre + u".key"_s, u"x"_s, dias, aviso));
    MensajesGrabadora grabadora;
    QCOMPARE(ModEstandar::ValidarVigenciaCertificado(), detiene);
    QCOMPARE(grabadora.textos(), esperado.isEmpty() ? QStringList() : QStringList{esperado});
}

KANTELO_PRUEBA(tst_SelloDocumento)
#include "tst_SelloDocumento.moc"
