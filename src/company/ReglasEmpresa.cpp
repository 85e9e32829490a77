/*
 * Holds the fixed lists behind the company window's term and provider boxes, maps a stored term or
 * a chosen provider to what those boxes show, and turns a certificate serial into its number.
 */
#include "ReglasEmpresa.h"

#include "core/base/FiltroTeclas.h"
#include "pki/ELECTRONICA.h"

using namespace Qt::StringLiterals;

namespace ReglasEmpresa {

const QStringList &Plazos()
{
    static const QStringList plazos = {u"Ninguno"_s,   u"Semanal"_s,    u"Quincenal"_s, u"Mensual"_s,
                                       u"Bimestral"_s, u"Trimestral"_s, u"Anual"_s};
    return plazos;
}

const QStringList &Proveedores()
{
    static const QStringList proveedores = {u"Otro"_s,  u"Windows Live Hotmail"_s, u"Gmail"_s,
                                            u"Yahoo"_s, u"Prodigy Telmex"_s,       u"AOL"_s};
    return proveedores;
}

int IndicePlazo(const QString &plazo)
{
    // An empty term looks up Ninguno and gives 0; Mensual gives 3, while mensual gives -1.
    return Plazos().indexOf(plazo.isEmpty() ? Plazos().first() : plazo);
}

std::optional<Preajuste> PreajusteCorreo(const QString &proveedor)
{
    // The providers' published submission servers.
    if (proveedor == u"Otro")
        return Preajuste{QString(), u"25"_s, false, false};
    if (proveedor == u"Windows Live Hotmail")
        return Preajuste{u"smtp-mail.outlook.com"_s, u"25"_s, true, true};
    if (proveedor == u"Gmail")
        return Preajuste{u"smtp.gmail.com"_s, u"465"_s, true, true};
    if (proveedor == u"Yahoo")
        return Preajuste{u"smtp.mail.yahoo.com"_s, u"465"_s, true, true};
    if (proveedor == u"Prodigy Telmex")
        return Preajuste{u"smtp.prodigy.net.mx"_s, u"587"_s, true, false};
    if (proveedor == u"AOL")
        return Preajuste{u"smtp.aol.com"_s, u"587"_s, true, false};
    return std::nullopt;
}

QString NumeroCertificado(const QString &serieHex)
{
    QString numero;
    // Steps two digits at a time; the test i + 1 < size stops before a lone last digit, so "313"
    // reads only "31" and gives "1".
    for (qsizetype i = 0; i + 1 < serieHex.size(); i += 2) {
        const QChar caracter = FiltroTeclas::CaracterAnsi(qint16(ELECTRONICA::HexANumero(serieHex.mid(i, 2))));
        // Codes that CaracterAnsi turns into a null character add nothing.
        if (!caracter.isNull())
            numero += caracter;
    }
    return numero.trimmed();
}

} // namespace ReglasEmpresa
