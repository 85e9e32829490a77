/*
 * Builds the fake provisioning server's answers and reads back what the client wrote. Respuesta
 * and Falla make the SOAP bodies, and RegistroLista and RegistroUrls make the pipe-separated
 * records those bodies carry. FilasLista, FilasPacs and FilasCuentas dump the three tables in the
 * same pipe form so rows compare as strings. IniciarServicio must run first, because SalidaIntacta
 * checks the marker values it writes into the two global stamping fields. PrepararBase and Paso
 * set up a database and isolate one start step, and FallarAlEscribir installs a trigger that makes
 * chosen writes fail.
 */
#include "RespuestasProvision.h"

#include "BaseDePrueba.h"

#include "FabricaCfdi.h"

#include "core/base/Ajustes.h"
#include "core/db/Conexion.h"
#include "pac/ModPAC.h"
#include "pac/Mod_MultiPac.h"
#include "pac/RegistroPac.h"

#include <QTest>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace RespuestasProvision {

QByteArray Respuesta(const QString &operacion, const QString &texto)
{
    // The operation name opens and closes the element: "ConsultaMultipac" gives
    // ns1:ConsultaMultipacResponse. Only texto is escaped, so operacion must be a valid tag name.
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:ns1=\"urn:provision\"><SOAP-ENV:Body><ns1:"_s +
            operacion + u"Response><Resp>"_s + texto.toHtmlEscaped() + u"</Resp></ns1:"_s + operacion +
            u"Response></SOAP-ENV:Body></SOAP-ENV:Envelope>"_s)
        .toUtf8();
}

QByteArray Falla()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
           "<faultcode>soap:Server</faultcode><faultstring>Servicio en mantenimiento</faultstring>"
           "</soap:Fault></soap:Body></soap:Envelope>";
}

QString RegistroLista(const QString &id, const QString &pac, const QString &activo, const QString &principal,
                      const QString &hora)
{
    // No framing: ("1","A","1","1") gives "1|A|1|1|x|y|7", with "x" and "y" filling the two unused
    // places.
    return QStringList{id, pac, activo, principal, u"x"_s, u"y"_s, hora}.join(u'|');
}

QString RegistroUrls(const QString &id, const QString &pac, const QString &partida, const QString &principal)
{
    QStringList campos{id, pac, partida, principal};
    // Four fields plus eight addresses make twelve: pac "ABC" gives "||1|ABC|1|1|abc-1|…|abc-8||".
    for (int i = 1; i <= 8; ++i)
        campos << pac.toLower() + u"-"_s + QString::number(i);
    return u"||"_s + campos.join(u'|') + u"||"_s;
}

namespace {

QString Col(const QString &columna)
{
    // The cast lets values of any column type be concatenated, and COALESCE turns NULL into "-",
    // since in SQL a NULL joined with || would make the whole row NULL.
    return u"COALESCE(CAST("_s + columna + u" AS VARCHAR(200)), '-')"_s;
}

QStringList Volcar(const QStringList &columnas, const QString &resto)
{
    QStringList partes;
    for (const QString &c : columnas)
        partes << Col(c);
    // Columns are joined with " || '|' || ", and resto holds the table and its ORDER BY, so the
    // row order is fixed.
    return Textos(u"SELECT "_s + partes.join(u" || '|' || "_s) + u" FROM "_s + resto);
}

} // namespace

void IniciarServicio(const QString &direccion)
{
    Ajustes::Almacen().setValue(u"Servicios/DireccionProvisionamiento"_s, direccion);
    Ajustes::Almacen().setValue(u"Servicios/TiempoEsperaWeb"_s, 0.4);
    // Both globals get the marker value that SalidaIntacta compares against.
    Mod_MultiPac::EstadoHTTP = u"intacto"_s;
    ModPAC::MensajePAC = u"intacto"_s;
    RegistroPac::RegistrarVentanas();
}

bool SalidaIntacta()
{
    return Mod_MultiPac::EstadoHTTP == u"intacto"_s && ModPAC::MensajePAC == u"intacto"_s;
}

QString MotorDeFila()
{
    // The engine is the part of the data tag before the first ':', as in "pg:…". A tag without a
    // colon is taken whole, and a missing tag or any other engine gives an empty string.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    return motor == u"sqlite"_s || motor == u"pg"_s ? motor : QString();
}

bool PrepararBase(BaseDePrueba &base, const QString &motor)
{
    // The setup creates the CFDI schema and the multipac table, and always reports success.
    return base.PrepararConPasos(motor, u"provision"_s, [] {
        FabricaCfdi::EsquemaCfdi();
        Mod_MultiPac::CrearTablaMultiPac();
        return true;
    });
}

QList<PasosInicio::Paso> Paso(const QString &nombre)
{
    QList<PasosInicio::Paso> pasos;
    // Every step whose name matches is kept, in list order; the list is empty when none matches.
    for (const PasosInicio::Paso &paso : PasosInicio::Lista())
        if (paso.nombre == nombre)
            pasos << paso;
    return pasos;
}

void CompararLeido(const QStringList &leido, const QStringList &esperado)
{
    // One expected entry that starts with '!' switches to a prefix match. Exactly one row must be
    // read, and it must start with the whole expected text, '!' included: "!falta" accepts "!falta
    // campo". Otherwise the lists must be equal.
    if (esperado.size() == 1 && esperado.first().startsWith(u'!')) {
        QCOMPARE(leido.size(), 1);
        QVERIFY2(leido.first().startsWith(esperado.first()), qPrintable(leido.first()));
        return;
    }
    QCOMPARE(leido, esperado);
}

QStringList FilasLista()
{
    return Volcar({u"ID"_s, u"PAC"_s, u"ACTIVO"_s, u"PRINCIPAL"_s, u"HORAACTUALIZACION"_s},
                  u"ZORVAT_MULTIPAC ORDER BY ID, PAC"_s);
}

QStringList FilasPacs()
{
    return Volcar({u"ID"_s, u"PAC"_s, u"PARTIDA"_s, u"PRINCIPAL"_s, u"URLSOAP"_s, u"URLPOST"_s,
                   u"URLSOAPCAN"_s, u"URLPOSTCAN"_s, u"URLSOAPRET"_s, u"URLPOSTRET"_s, u"URLSOAPRETCAN"_s,
                   u"URLPOSTRETCAN"_s, u"USUARIOPAC"_s, u"PASSWORDPAC"_s},
                  u"PACS ORDER BY ID, PAC"_s);
}

QStringList FilasCuentas()
{
    return Volcar({u"RFC"_s, u"PAC"_s, u"USUARIOPAC"_s, u"PASSWORDPAC"_s, u"CONTRATO"_s},
                  u"USUARIOSPACS ORDER BY RFC, PAC"_s);
}

bool FallarAlEscribir(const QString &tabla, const QString &orden, const QString &columna)
{
    // Only QSQLITE takes the WHEN-clause trigger with RAISE(ABORT). Any other driver gets a
    // plpgsql function and then a row trigger, and the trigger is tried only if the function was
    // created. Both fire before orden, only for rows whose NEW.columna is 'FALLA'. The fixed name
    // FALLA makes a second call in the same database fail.
    if (ModEstandar::ConexionPrincipal().driverName() == u"QSQLITE")
        return Ejecutar(u"CREATE TRIGGER FALLA BEFORE "_s + orden + u" ON "_s + tabla + u" WHEN NEW."_s +
                        columna + u" = 'FALLA' BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END"_s);
    return Ejecutar(u"CREATE FUNCTION FALLA() RETURNS trigger AS $$ BEGIN IF NEW."_s + columna +
                    u" = 'FALLA' THEN RAISE EXCEPTION 'falla de prueba'; END IF; RETURN NEW; END $$ "
                    u"LANGUAGE plpgsql"_s) &&
           Ejecutar(u"CREATE TRIGGER FALLA BEFORE "_s + orden + u" ON "_s + tabla +
                    u" FOR EACH ROW EXECUTE FUNCTION FALLA()"_s);
}

} // namespace RespuestasProvision
