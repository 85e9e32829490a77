#include "FilasFactura40Prueba.h"

#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "FabricaTimbres.h"

#include "core/base/ErrorBD.h"
#include "pac/ModTimbre.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace FilasFactura40Prueba {

namespace {

// Column name and where its value comes from: "b" the header, "c" the line,
// "a" the electronic data (with the stored column after ":" when it is
// another), "=" an empty literal, "*" computed.
const QList<QPair<QString, QString>> &Columnas()
{
    static const QList<QPair<QString, QString>> columnas = {{u"sucursal"_s, u"b"_s},
                                                            {u"FOLIO"_s, u"b"_s},
                                                            {u"SERIE"_s, u"b"_s},
                                                            {u"FECHA"_s, u"b"_s},
                                                            {u"TIPOCAMBIO"_s, u"b"_s},
                                                            {u"IMGCBBPAC"_s, u"a"_s},
                                                            {u"sellosat"_s, u"a"_s},
                                                            {u"UUID"_s, u"a"_s},
                                                            {u"FECHATIMBRADO"_s, u"a"_s},
                                                            {u"anioaprob"_s, u"a"_s},
                                                            {u"noaprob"_s, u"a"_s},
                                                            {u"aniono"_s, u"*"_s},
                                                            {u"tipocomprobante"_s, u"="_s},
                                                            {u"CADENATIMBRE"_s, u"*"_s},
                                                            {u"CADENAORIG"_s, u"a"_s},
                                                            {u"nomvendedor"_s, u"b"_s},
                                                            {u"cantidad"_s, u"c"_s},
                                                            {u"articulo"_s, u"c"_s},
                                                            {u"descripcion"_s, u"c"_s},
                                                            {u"precio"_s, u"c"_s},
                                                            {u"impuesto"_s, u"c"_s},
                                                            {u"importe"_s, u"c"_s},
                                                            {u"total"_s, u"b"_s},
                                                            {u"UNIDAD"_s, u"c"_s},
                                                            {u"colonia"_s, u"b"_s},
                                                            {u"ciudad"_s, u"b"_s},
                                                            {u"estado"_s, u"b"_s},
                                                            {u"cp"_s, u"b"_s},
                                                            {u"rfc"_s, u"b"_s},
                                                            {u"nombre"_s, u"b"_s},
                                                            {u"direccion"_s, u"b"_s},
                                                            {u"descuento"_s, u"b"_s},
                                                            {u"retiva"_s, u"b"_s},
                                                            {u"porcentajeieps"_s, u"b"_s},
                                                            {u"PAIS"_s, u"b"_s},
                                                            {u"cliente"_s, u"b"_s},
                                                            {u"subtotal"_s, u"b"_s},
                                                            {u"totalimpuesto"_s, u"b"_s},
                                                            {u"MONEDA"_s, u"b"_s},
                                                            {u"porcentajeIVA"_s, u"b"_s},
                                                            {u"DELEGacion"_s, u"*"_s},
                                                            {u"Observaciones"_s, u"b"_s},
                                                            {u"vendedor"_s, u"b"_s},
                                                            {u"sello"_s, u"a"_s},
                                                            {u"certi"_s, u"a:CERTIFICADO"_s},
                                                            {u"certificadoSAT"_s, u"a"_s},
                                                            {u"PLAZO"_s, u"b"_s},
                                                            {u"certificado"_s, u"a:NOCERTIFICADO"_s},
                                                            {u"ADDENDA"_s, u"="_s},
                                                            {u"IEPS"_s, u"b"_s},
                                                            {u"PORIEPS"_s, u"*"_s},
                                                            {u"RETENCION1"_s, u"b"_s},
                                                            {u"RETENCION2"_s, u"b"_s},
                                                            {u"DESCRIPRET1"_s, u"b"_s},
                                                            {u"DESCRIPRET2"_s, u"b"_s},
                                                            {u"DESCRIPDESCUENTO"_s, u"b"_s},
                                                            {u"RETISR"_s, u"b"_s},
                                                            {u"letra"_s, u"b"_s},
                                                            {u"MetodoPago"_s, u"b"_s},
                                                            {u"LugarExpedicion"_s, u"b"_s},
                                                            {u"Regimen"_s, u"b"_s},
                                                            {u"NumCtaPag"_s, u"b"_s},
                                                            {u"Addenda"_s, u"b"_s},
                                                            {u"complemento"_s, u"b"_s},
                                                            {u"formapago"_s, u"b"_s},
                                                            {u"tipodecomprobante"_s, u"b"_s},
                                                            {u"confirmacion"_s, u"b"_s},
                                                            {u"comp_relacionados"_s, u"b"_s},
                                                            {u"residenciafiscal"_s, u"b"_s},
                                                            {u"numregidtrib"_s, u"b"_s},
                                                            {u"usocfdi"_s, u"b"_s},
                                                            {u"totalimpuestostrasladados"_s, u"b"_s},
                                                            {u"totalimpuestosretenidos"_s, u"b"_s},
                                                            {u"claveunidad"_s, u"c"_s},
                                                            {u"claveprodserv"_s, u"c"_s},
                                                            {u"control"_s, u"c"_s},
                                                            {u"descuentoart"_s, u"c"_s},
                                                            {u"EXPORTACION"_s, u"b"_s},
                                                            {u"REGIMENFISCALRECEPTOR"_s, u"b"_s},
                                                            {u"OBJETOIMP"_s, u"c"_s},
                                                            {u"VERSIONCFDI"_s, u"b"_s},
                                                            {u"CANCELADA"_s, u"b"_s}};
    return columnas;
}

bool LeerTabla(const QString &tabla, const QString &orden, const QString &serie, int folio,
               FilasDocumento &filas)
{
    OrigenSql origen(u"SELECT * FROM "_s + tabla + u" WHERE SERIE = ? AND FOLIO = ?"_s + orden,
                     {serie, folio});
    ErrorBD error;
    if (!origen.Leer(filas.Tabla(tabla), error)) {
        qWarning() << "No se leyó" << tabla << error.descripcion();
        return false;
    }
    return true;
}

// The stamp's string in the stamp's own order; empty when unstamped.
QString CadenaTimbre(const QVariant &timbrado)
{
    ModTimbre::Timbre t;
    QString motivo;
    if (timbrado.toString().isEmpty() || !ModTimbre::LeerTimbre(timbrado.toString(), t, motivo))
        return {};
    QStringList partes = {t.version, t.uuid, t.fechaTimbrado, t.rfcProvCertif};
    if (!t.leyenda.isEmpty())
        partes << t.leyenda;
    partes << t.selloCfd << t.noCertificadoSat;
    return u"||"_s + partes.join(u'|') + u"||"_s;
}

} // namespace

QStringList ColumnasImpresion()
{
    QStringList nombres;
    for (const auto &c : Columnas())
        nombres << c.first;
    return nombres;
}

bool Leer(const QString &serie, int folio, const QString &tabla, const QString &tablaLineas,
          FilasDocumento &filas)
{
    filas = {};
    const QString sinOrden;
    if (!LeerTabla(tabla, sinOrden, serie, folio, filas) ||
        !LeerTabla(tablaLineas, u" ORDER BY PARTIDA"_s, serie, folio, filas) ||
        !LeerTabla(u"DATOSELECTRONICA"_s, sinOrden, serie, folio, filas) ||
        !LeerTabla(u"IMPUESTOS"_s, u" ORDER BY CONTROL, PARTIDA"_s, serie, folio, filas) ||
        !LeerTabla(u"DATOSADUANALES"_s, u" ORDER BY CONTROL, NOPEDIMENTOCONCATENADO"_s, serie, folio,
                   filas) ||
        !LeerTabla(u"COMP_RELACIONADOS"_s, u" ORDER BY UUID"_s, serie, folio, filas) ||
        !LeerTabla(u"INFORMACIONGLOBAL"_s, sinOrden, serie, folio, filas))
        return false;
    const FilasInforme &b = *filas.Buscar(tabla);
    const FilasInforme &c = *filas.Buscar(tablaLineas);
    const FilasInforme &a = *filas.Buscar(u"DATOSELECTRONICA"_s);
    filas.impresion.columnas = ColumnasImpresion();
    // Inner joins: no header or no electronic row prints no line.
    if (b.filas.isEmpty() || a.filas.isEmpty())
        return true;
    for (int linea = 0; linea < c.filas.size(); ++linea) {
        QVariantList fila;
        for (const auto &[nombre, fuente] : Columnas()) {
            const QString columna = fuente.section(u':', 1).isEmpty() ? nombre : fuente.section(u':', 1);
            if (fuente.startsWith(u'b'))
                fila << b.Valor(0, columna);
            else if (fuente.startsWith(u'c'))
                fila << c.Valor(linea, columna);
            else if (fuente.startsWith(u'a'))
                fila << a.Valor(0, columna);
            else if (fuente == u"=")
                fila << QString(u""_s);
            else if (nombre == u"aniono")
                fila << QString(a.Valor(0, u"ANIOAPROB"_s).toString().left(4) + u"/"_s +
                                a.Valor(0, u"NOAPROB"_s).toString());
            else if (nombre == u"CADENATIMBRE")
                fila << CadenaTimbre(a.Valor(0, u"TIMBRADO"_s));
            else if (nombre == u"DELEGacion") {
                const QString delegacion = b.Valor(0, u"DELEGACION"_s).toString();
                fila << (delegacion.isEmpty() ? QString(u""_s) : u"DELEG. "_s + delegacion);
            } else if (nombre == u"PORIEPS")
                fila << QString(u"IEPS "_s + b.Valor(0, u"PORCENTAJEIEPS"_s).toString().left(5) + u" %"_s);
        }
        filas.impresion.filas << fila;
    }
    return true;
}

bool Timbrar(const QString &serie, int folio)
{
    ErrorBD error;
    if (!FabricaCfdi::SellarDocumento(serie, folio, false, &error)) {
        qWarning() << "No se selló el documento" << error.descripcion();
        return false;
    }
    const QString sello =
        Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {serie, folio})
            .toString();
    const QString timbre = FabricaTimbres::TimbreDeSello(sello);
    return !timbre.isEmpty() && ModPAC::GuardarTimbre(timbre, serie, folio);
}

} // namespace FilasFactura40Prueba
