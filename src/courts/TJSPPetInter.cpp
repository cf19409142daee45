/*
 * Collects the data of an intermediate petition and writes it out as the court's XML together with
 * a ZIP of its PDFs. The setters and Adiciona methods only store values; GerarXML reads them all
 * and builds both results, so it has to be called again after any change.
 */
#include "TJSPPetInter.h"

#include "TJSPProcesso.h"

namespace tjspPetInter {

// One line: Recuo blanks, the text and CR LF.
void Linha(QByteArray &xml, int recuo, const QByteArray &texto)
{
    xml.append(recuo, ' ').append(texto).append("\r\n");
}

} // namespace tjspPetInter

// SetClasse and SetTipo exclude each other: the last one called decides whether the XML carries
// Classe or Tipo.
void TTJSPPetInter::SetClasse(int valor)
{
    FClasse = valor;
    FDiversa = false;
}

void TTJSPPetInter::SetTipo(int valor)
{
    FTipo = valor;
    FDiversa = true;
}

// Drops the parties added so far, so it has to come before any AdicionaParte whose party should
// stay.
void TTJSPPetInter::SetSolicitante(const QString &Nome)
{
    FDiversa = true;
    FPartes.clear();
    AdicionaParte(QStringLiteral("Solicitante"), Nome);
}

void TTJSPPetInter::AdicionaParte(const QString &xTipo, const QString &xNome)
{
    FPartes.push_back({xTipo, xNome});
}

// Holds a single petition; a second call replaces the first.
void TTJSPPetInter::AdicionaPeticao(const QString &xNome, const QByteArray &xPDF)
{
    FArquivoPDF = xPDF;
    FNomePDF = NomeSemPasta(xNome);
}

void TTJSPPetInter::AdicionaDocumento(const QString &xTipo, const QString &xNome, const QByteArray &xPDF)
{
    FDocumentos.push_back({xTipo, xNome, xPDF});
}

bool TTJSPPetInter::GerarXML()
{
    using namespace tjspPetInter;
    auto zip = std::make_unique<TZipArquivo>();
    // The same converted name goes into the XML and the archive, which is how the two are matched;
    // documents below follow the same rule.
    const QString nomePeticao = NomeEntradaTJSP(FNomePDF);
    zip->Adicionar(nomePeticao, FArquivoPDF);

    QByteArray xml;
    xml.reserve(512 + int(FPartes.size() + FDocumentos.size()) * 96);
    Linha(xml, 0, "<MessageBody>");
    Linha(xml, 2, "<Peticao" + XMLAttribute("Processo", FProcesso, true) + " Foro=\"" + TresDigitos(FForo)
                      + '"' + XMLAttribute("NomePeticao", nomePeticao, true) + '>');
    if (FDiversa)
        Linha(xml, 4, "<Tipo>" + QByteArray::number(FTipo) + "</Tipo>");
    else
        Linha(xml, 4, "<Classe>" + QByteArray::number(FClasse) + "</Classe>");
    if (!FAssuntoPrincipal.isEmpty())
        Linha(xml, 4, "<AssuntoPrincipal>" + EscaparXMLWin1252(FAssuntoPrincipal) + "</AssuntoPrincipal>");
    Linha(xml, 2, "</Peticao>");
    Linha(xml, 2, "<Partes>");
    for (const TParte &parte : FPartes)
        Linha(xml, 4, "<Parte" + XMLAttribute("Tipo", parte.Tipo, true) + XMLAttribute("Nome", parte.Nome, true)
                          + "/>");
    Linha(xml, 2, "</Partes>");
    if (!FDocumentos.empty()) {
        Linha(xml, 2, "<Documentos>");
        for (const TDocumento &documento : FDocumentos) {
            const QString nome = NomeEntradaTJSP(documento.Nome);
            Linha(xml, 4, "<Documento" + XMLAttribute("Tipo", documento.Tipo, true)
                              + XMLAttribute("Nome", nome, true) + "/>");
            zip->Adicionar(nome, documento.Conteudo);
        }
        Linha(xml, 2, "</Documentos>");
    }
    Linha(xml, 0, "</MessageBody>");

    zip->Salvar(); // written whole, so that its entries read back
    // Stored only once both are complete, so an exception on the way leaves the previous XML and
    // archive as a matching pair.
    FXML = std::move(xml);
    FZip = std::move(zip);
    return true;
}
