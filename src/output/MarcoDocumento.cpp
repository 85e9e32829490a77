/*
 * Gathers a printed document's frame into a Marco, from its rows and from the database, and then
 * writes that Marco onto a layout by control name. ReunirMarco fills a local Marco and moves it
 * into the caller's only after every read has succeeded. A missing header, series folder, issuer
 * read or branch read therefore leaves the caller's Marco untouched. AplicarMarco sets the shared
 * header lines and logo. Then, depending on PartesMarco, it sets the promissory note and the four
 * footer items through AplicarPagare and AplicarArticulo. PonerTexto, Mostrar and PonerImagen pass
 * over names the layout lacks, so one Marco serves layouts with different controls.
 */
#include "MarcoDocumento.h"

#include "InformeDocumento.h"

#include "core/base/Formato.h"
#include "core/base/IniciaProyecto.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Fechas.h"

#include <QDir>
#include <QFileInfo>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace Reporte {

namespace {

// The promissory note's controls, hidden together when there is no note.
const QStringList &ControlesPagare()
{
    // Built once, on the first call. It holds the thirteen listed names plus Label42 through
    // Label63, 35 names in all.
    static const QStringList controles = [] {
        QStringList c = {u"ANIPAGA"_s,  u"DIAPAGARE"_s, u"FECHAPAGA"_s, u"IMPPAGARE"_s, u"LBLPPLAZO"_s,
                         u"IMPAGARE"_s, u"LBLPORINT"_s, u"Label72"_s,   u"Label73"_s,   u"Shape4"_s,
                         u"Shape5"_s,   u"Line3"_s,     u"Line4"_s};
        for (int i = 42; i <= 63; ++i)
            c.append(u"Label"_s + QString::number(i));
        return c;
    }();
    return controles;
}

// Reads row 0 only, the header row; a null value gives an empty string.
QString Texto(const FilasInforme &t, const QString &columna)
{
    const QVariant v = t.Valor(0, columna);
    return v.isNull() ? QString() : v.toString();
}

// Same rule for the query's current row: null gives an empty string.
QString TextoConsulta(const Consulta &q, const char *columna)
{
    const QVariant v = q.Valor(QLatin1String(columna));
    return v.isNull() ? QString() : v.toString();
}

// The currency's word for the amount in words, from the one-letter codes
// the old documents kept; other codes have no words.
QString PalabraMoneda(const QString &moneda)
{
    // Trimmed and upper-cased first, so " p" and "P" both give PESOS.
    const QString codigo = moneda.trimmed().toUpper();
    if (codigo == u"P"_s)
        return u"PESOS"_s;
    if (codigo == u"D"_s)
        return u"DOLARES"_s;
    if (codigo == u"U"_s)
        return u"USD"_s;
    if (codigo == u"E"_s)
        return u"EUROS"_s;
    return {};
}

// The folio as the old programs wrote a number into text: a blank before it.
QString FolioConBlanco(qint32 folio)
{
    // Example: 123 gives " 123", while -5 gives "-5" with no blank.
    return (folio < 0 ? QString() : u" "_s) + QString::number(folio);
}

// Fills the issuer's lines from the first VARSIS row. A failed query sets error and returns false;
// an empty table is not an error and leaves those fields empty.
bool LeerEmisor(Marco &marco, ErrorBD &error)
{
    Consulta q(u"SELECT EMPRESA, CONTRIBUYENTE, DIRECCION, COLONIA, CIUDAD, ESTADO, DELEGACION, RFC, CP, LADA, "
               u"TELEFONO, LOGOTIPO FROM VARSIS"_s);
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    if (!q.Siguiente())
        return true;
    marco.empresa = TextoConsulta(q, "EMPRESA");
    const QString colonia = TextoConsulta(q, "COLONIA");
    // " COL. " goes before the neighbourhood unless it already starts with "COL.", in which case
    // it is appended as it stands.
    marco.direccion = TextoConsulta(q, "DIRECCION") + (colonia.startsWith(u"COL."_s) ? QString() : u" COL. "_s) +
                      colonia;
    const QString ciudad = TextoConsulta(q, "CIUDAD");
    const QString delegacion = TextoConsulta(q, "DELEGACION");
    marco.ciudad = ciudad + u","_s + TextoConsulta(q, "ESTADO");
    // The delegation is added only when present and different from the city, so a city is not
    // named twice.
    if (!delegacion.isEmpty() && delegacion != ciudad)
        marco.ciudad += u" DELEG. "_s + delegacion;
    marco.lineaRfc = u"RFC: "_s + RfcConGuiones(TextoConsulta(q, "RFC")) + u" C.P. "_s + TextoConsulta(q, "CP") +
                     u" TEL:("_s + TextoConsulta(q, "LADA") + u") "_s + TextoConsulta(q, "TELEFONO");
    const QString contribuyente = TextoConsulta(q, "CONTRIBUYENTE");
    // The taxpayer line stays empty when it repeats the company name.
    marco.contribuyente = contribuyente == marco.empresa ? QString() : contribuyente;
    marco.logotipo = ArchivoImagen(TextoConsulta(q, "LOGOTIPO"));
    return true;
}

// No matching branch is not an error: expedidoEn just stays empty.
bool LeerLugar(const QString &sucursal, Marco &marco, ErrorBD &error)
{
    Consulta q(u"SELECT CIUDAD, ESTADO FROM SUCURSALES WHERE SUCURSAL = ?"_s);
    q << sucursal;
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    if (q.Siguiente())
        marco.expedidoEn = TextoConsulta(q, "CIUDAD") + u", "_s + TextoConsulta(q, "ESTADO");
    return true;
}

// The three dates stay empty when FECHA is not a valid date. The due date is FECHA plus PLAZO
// days, and a null PLAZO converts to 0 days.
void LeerPagare(const FilasInforme &cabecera, const Marco &marco, PagareMarco &pagare)
{
    PartirPagare(Texto(cabecera, u"PAGARE"_s), pagare.interes, pagare.plazo);
    const QDateTime fecha = ModEstandar::LeerFecha(cabecera.Valor(0, u"FECHA"_s));
    if (fecha.isValid()) {
        pagare.anio = QString::number(fecha.date().year());
        pagare.dia = Formato(fecha, u"dd"_s) + u" de "_s + Formato(fecha, u"mmm"_s);
        pagare.vencimiento = Formato(fecha.addDays(cabecera.Valor(0, u"PLAZO"_s).toInt()), u"dd/mm/yyyy"_s);
    }
    // A TOTAL that is not a number is formatted from a default-constructed Decimal.
    pagare.importe =
        Formato(NumeroDeValor(cabecera.Valor(0, u"TOTAL"_s)).value_or(Decimal()), u"$ ###,##0.00"_s);
    pagare.cliente = Texto(cabecera, u"NOMBRE"_s);
    pagare.direccion = Texto(cabecera, u"DIRECCION"_s);
    pagare.colonia = Texto(cabecera, u"COLONIA"_s);
    // Series, two blanks, then the folio with its own blank: "A" and 12 give "A   12".
    pagare.documento = marco.sSerie + u"  "_s + FolioConBlanco(marco.lFolio);
}

} // namespace

void PonerTexto(InformeDocumento &informe, const QString &nombre, const QString &texto)
{
    // dynamic_cast of a missing (null) control yields null, so both branches skip it, as they do
    // for a control that is neither a label nor a field.
    ControlInforme *c = informe.Control(nombre);
    if (auto *etiqueta = dynamic_cast<EtiquetaInforme *>(c))
        etiqueta->Caption = texto;
    else if (auto *campo = dynamic_cast<CampoInforme *>(c))
        campo->Text = texto;
}

namespace {

void Mostrar(InformeDocumento &informe, const QString &nombre, bool visible)
{
    // A missing control is skipped.
    if (ControlInforme *c = informe.Control(nombre))
        c->Visible = visible;
}

// A picture from its file; false when there is no file or no picture in it.
bool PonerImagen(InformeDocumento &informe, const QString &nombre, const QString &archivo)
{
    // A missing image control returns false before the file is touched.
    auto *imagen = informe.Control<ImagenInforme>(nombre);
    if (!imagen)
        return false;
    QImage picture;
    if (archivo.isEmpty() || !picture.load(archivo))
        return false;
    imagen->Picture = picture;
    return true;
}

// The section that holds the control: the layouts number their group
// footers differently, the control names the item.
SeccionInforme *SeccionDe(InformeDocumento &informe, const QString &control)
{
    // The fixed sections are searched before the groups, and the first section holding the name
    // wins; null when none holds it.
    for (SeccionInforme *s : {&informe.ReportHeader, &informe.PageHeader, &informe.Detail, &informe.PageFooter,
                              &informe.ReportFooter})
        if (s->Control(control))
            return s;
    for (const auto &g : informe.Grupos) {
        if (g->Encabezado.Control(control))
            return &g->Encabezado;
        if (g->Pie.Control(control))
            return &g->Pie;
    }
    return nullptr;
}

void MostrarSeccionDe(InformeDocumento &informe, const QString &control, bool visible)
{
    if (SeccionInforme *s = SeccionDe(informe, control))
        s->Visible = visible;
}

// One footer item: shown with its text or picture, or hidden and closed up.
void AplicarArticulo(InformeDocumento &informe, const QString &control, const QString &valor, bool imagen,
                     bool conSeccion)
{
    // An item counts as present when its value is non-empty and, for a picture, the file loaded
    // into the control; text has no further check.
    const bool hay = !valor.isEmpty() && (imagen ? PonerImagen(informe, control, valor) : true);
    if (hay && !imagen)
        PonerTexto(informe, control, valor);
    Mostrar(informe, control, hay);
    // A hidden item gets height 0 so it leaves no gap in its section.
    if (!hay)
        if (ControlInforme *c = informe.Control(control))
            c->Height = 0;
    // Only when conSeccion is set is the whole section holding the item shown or hidden with it.
    if (conSeccion)
        MostrarSeccionDe(informe, control, hay);
}

void AplicarPagare(const Marco &marco, InformeDocumento &informe, bool conSeccion)
{
    // The section of ANIPAGA is shown or hidden first, whether or not there is a note.
    if (conSeccion)
        MostrarSeccionDe(informe, u"ANIPAGA"_s, marco.hayPagare);
    // With no note, every control of the note is hidden and nothing is filled in.
    if (!marco.hayPagare) {
        for (const QString &c : ControlesPagare())
            Mostrar(informe, c, false);
        return;
    }
    const PagareMarco &p = marco.pagare;
    // IMPAGARE and IMPPAGARE both get the amount; Label43 and Label73 both get the place of issue.
    for (const auto &[control, texto] : std::initializer_list<std::pair<QString, QString>>{
             {u"ANIPAGA"_s, p.anio},
             {u"FECHAPAGA"_s, p.dia},
             {u"DIAPAGARE"_s, p.vencimiento},
             {u"IMPAGARE"_s, p.importe},
             {u"IMPPAGARE"_s, p.importe},
             {u"Label46"_s, marco.empresa},
             {u"Label54"_s, p.cliente},
             {u"Label43"_s, marco.expedidoEn},
             {u"Label73"_s, marco.expedidoEn},
             {u"Label55"_s, p.documento},
             {u"Label57"_s, p.direccion},
             {u"Label59"_s, p.colonia},
             {u"LBLPORINT"_s, p.interes},
             {u"LBLPPLAZO"_s, p.plazo},
         })
        PonerTexto(informe, control, texto);
}

} // namespace

QString RfcConGuiones(const QString &rfc)
{
    // Example: "ABC010203XY1" (12) gives "ABC-010203-XY1", and "ABCD010203XY1" gives
    // "ABCD-010203-XY1". Shorter strings just yield shorter or empty pieces from mid.
    if (rfc.size() == 12)
        return rfc.mid(0, 3) + u"-"_s + rfc.mid(3, 6) + u"-"_s + rfc.mid(9, 3);
    return rfc.mid(0, 4) + u"-"_s + rfc.mid(4, 6) + u"-"_s + rfc.mid(10, 3);
}

void PartirPagare(const QString &pagare, QString &interes, QString &plazo)
{
    const qsizetype barra = pagare.indexOf(u'/');
    interes = (barra < 0 ? pagare : pagare.left(barra)) + u"%"_s;
    // Every "/" after the first is removed too. "5/30" gives "5%" and "30", "5/30/2" gives "5%"
    // and "302", "5" gives "5%" and an empty term.
    plazo = barra < 0 ? QString() : pagare.mid(barra).remove(u'/');
}

int AltoPie(bool pagare, bool garantia, bool cupon, bool servicio, bool promocion)
{
    // The first flag set, checked in the order promocion, servicio, cupon, garantia, pagare,
    // decides. With none set the height is 3570, the Marco default.
    if (promocion)
        return 10895;
    if (servicio)
        return 9450;
    if (cupon)
        return 8925;
    if (garantia)
        return 7500;
    return pagare ? 6855 : 3570;
}

QString ArchivoImagen(const QString &nombre)
{
    // Only the file's own name counts: a stored path never leads elsewhere.
    QString archivo = nombre.trimmed();
    // Backslashes become slashes first, so fileName also strips Windows-style folders:
    // "C:\\x\\logo.png" gives "logo.png".
    archivo.replace(u'\\', u'/');
    archivo = QFileInfo(archivo).fileName();
    if (archivo.isEmpty() || archivo == u"."_s || archivo == u".."_s)
        return {};
    QDir datos(ModEstandar::CarpetaDatos());
    // Both the folder name and the file name compare case-insensitively; the first match in
    // listing order is returned.
    for (const QString &carpeta : datos.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (carpeta.compare(u"IMAGENES"_s, Qt::CaseInsensitive) != 0)
            continue;
        const QDir imagenes(datos.filePath(carpeta));
        for (const QString &a : imagenes.entryList(QDir::Files))
            if (a.compare(archivo, Qt::CaseInsensitive) == 0)
                return imagenes.filePath(a);
    }
    return {};
}

bool ReunirMarco(const FilasDocumento &filas, const ClaseMarco &clase, const Impresion &impresion, Marco &marco,
                 ErrorBD &error)
{
    // Everything goes into m; marco is assigned only at the end, so each early return leaves the
    // caller's Marco as it was.
    Marco m;
    m.sSerie = impresion.serie;
    m.lFolio = impresion.folio;
    m.Caption = impresion.serie + u" "_s + FolioConBlanco(impresion.folio);
    const FilasInforme *cabecera = filas.Buscar(clase.tabla);
    if (!cabecera || cabecera->filas.isEmpty()) {
        // The trimmed series runs straight into the folio: "A " and 15 give "No existe el
        // documento A15".
        error = ErrorBD::Rechazo(u"No existe el documento "_s + impresion.serie.trimmed() +
                                 QString::number(impresion.folio));
        return false;
    }
    const FilasInforme &c = *cabecera;
    // Without a count table registros stays 0.
    if (const FilasInforme *cuenta = filas.Buscar(clase.tablaCuenta))
        m.registros = double(cuenta->filas.size());
    if (!SeriesDocumentos::CarpetaDeSerie(clase.carpetas, impresion.serie, m.RUTA, error))
        return false;

    const QVariant cancelada = c.Valor(0, u"CANCELADA"_s);
    // A null CANCELADA counts as not cancelled.
    m.cancelada = !cancelada.isNull() && cancelada.toInt() != 0;
    m.DRelacionados = qint16(c.Valor(0, u"COMP_RELACIONADOS"_s).toInt());
    const FilasInforme *aduanas = filas.Buscar(u"DATOSADUANALES"_s);
    m.DAduanales = aduanas && !aduanas->filas.isEmpty() ? 1 : 0;
    const QString moneda = PalabraMoneda(Texto(c, u"MONEDA"_s));
    // The amount in words is written only for a known currency letter; any other leaves lblLetra
    // empty.
    if (!moneda.isEmpty())
        m.lblLetra = IniciaProyecto::ConvertirImporteALetra(
            NumeroDeValor(c.Valor(0, u"TOTAL"_s)).value_or(Decimal()), moneda);

    if (!LeerEmisor(m, error) || !LeerLugar(Texto(c, u"SUCURSAL"_s), m, error))
        return false;

    m.hayPagare = !Texto(c, u"PAGARE"_s).isEmpty();
    if (m.hayPagare)
        LeerPagare(c, m, m.pagare);
    m.garantia = Texto(c, u"GARANTIA"_s);
    m.servicio = Texto(c, u"SERVICIO"_s);
    m.cupon = ArchivoImagen(Texto(c, u"CUPON"_s));
    m.promocion = ArchivoImagen(Texto(c, u"PROMOCION"_s));
    const bool algo = m.hayPagare || !m.garantia.isEmpty() || !m.servicio.isEmpty() || !m.cupon.isEmpty() ||
                      !m.promocion.isEmpty();
    // 1 when any of the five footer items is present, else 0.
    m.mostrarimg = algo ? 1 : 0;
    m.altoPie = AltoPie(m.hayPagare, !m.garantia.isEmpty(), !m.cupon.isEmpty(), !m.servicio.isEmpty(),
                        !m.promocion.isEmpty());
    marco = std::move(m);
    return true;
}

void AplicarMarco(const Marco &marco, InformeDocumento &informe, PartesMarco partes)
{
    informe.Caption = marco.Caption;
    informe.sSerie = marco.sSerie;
    informe.lFolio = marco.lFolio;
    informe.registros = marco.registros;
    informe.RUTA = marco.RUTA;
    // The receipt takes neither the amount in words, the title nor the related and customs counts.
    if (partes != PartesMarco::Recibo) {
        PonerTexto(informe, u"lblLetra"_s, marco.lblLetra);
        // An empty lblFactura keeps the layout's own title.
        if (!marco.lblFactura.isEmpty())
            PonerTexto(informe, u"lblFactura"_s, marco.lblFactura);
        informe.DRelacionados = marco.DRelacionados;
        informe.DAduanales = marco.DAduanales;
    }

    auto *logo = informe.Control<ImagenInforme>(u"Image2"_s);
    // The logo is stretched and shown only when its control exists and the file loaded; otherwise
    // an existing control is hidden.
    if (logo && PonerImagen(informe, u"Image2"_s, marco.logotipo)) {
        logo->SizeMode = ImagenInforme::Ajuste::Estirar;
        logo->Visible = true;
    } else if (logo) {
        logo->Visible = false;
    }
    PonerTexto(informe, u"Label15"_s, marco.empresa);
    PonerTexto(informe, u"Label16"_s, marco.direccion);
    PonerTexto(informe, u"Label17"_s, marco.ciudad);
    PonerTexto(informe, u"Label39"_s, marco.contribuyente);
    PonerTexto(informe, u"Label33"_s, marco.lineaRfc);
    PonerTexto(informe, u"txtExpedidoEn"_s, marco.expedidoEn);
    // The watermark is cleared for a live document, so only a cancelled one keeps the layout's.
    if (!marco.cancelada)
        informe.Watermark = QImage();
    // The note stops after the header lines, with no promissory note and no items.
    if (partes == PartesMarco::Nota)
        return;

    const bool conSecciones = partes == PartesMarco::Factura;
    AplicarPagare(marco, informe, conSecciones);
    // All four items are hidden first; each AplicarArticulo then shows its item again only when it
    // has content.
    for (const QString &c : {u"LBLSERVICIO"_s, u"LBLGARANTIA"_s, u"IMGCUPON"_s, u"ImgPromocion"_s})
        Mostrar(informe, c, false);
    AplicarArticulo(informe, u"LBLGARANTIA"_s, marco.garantia, false, conSecciones);
    AplicarArticulo(informe, u"IMGCUPON"_s, marco.cupon, true, conSecciones);
    AplicarArticulo(informe, u"LBLSERVICIO"_s, marco.servicio, false, conSecciones);
    AplicarArticulo(informe, u"ImgPromocion"_s, marco.promocion, true, conSecciones);
    informe.mostrarimg = marco.mostrarimg;
    if (partes == PartesMarco::Recibo || partes == PartesMarco::Cotizacion) {
        // Without the note above it the guarantee takes the note's place.
        if (!marco.hayPagare && !marco.garantia.isEmpty())
            if (ControlInforme *g = informe.Control(u"LBLGARANTIA"_s))
                g->Top = 5670;
        // The footer takes the height AltoPie chose in ReunirMarco.
        informe.ReportFooter.Height = marco.altoPie;
    }
}

} // namespace Reporte
