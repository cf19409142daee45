#pragma once

#include "ZipArquivo.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// What the São Paulo court receives for an intermediate petition: the
// message body naming the process, the forum, the petition's class or type,
// the parties and the documents, and the archive with the petition's PDF
// and the documents.
//
// The body is bytes in Windows-1252, one element per line, every line
// ending with CR LF: the petition loader reads it back line by line. Every
// value written is escaped as an XML value ("&", "<", ">", """ and "'" as
// entities, a line break as a character reference: EscaparXMLWin1252), so
// a value without those characters is written as it stands.
// The petition and the documents are named in the body and in the archive
// by the same text: the file-name part of their name made a safe file name
// (NomeEntradaTJSP); two of one name stop GerarXML with "Não foi possível
// incluir ... no arquivo compactado.".
class TTJSPPetInter
{
public:
    TTJSPPetInter() = default;
    TTJSPPetInter(const TTJSPPetInter &) = delete;
    TTJSPPetInter &operator=(const TTJSPPetInter &) = delete;

    const QString &Processo() const { return FProcesso; }
    void setProcesso(const QString &valor) { FProcesso = valor; }
    int Foro() const { return FForo; }
    void SetForo(int valor) { FForo = valor; }
    // A miscellaneous petition (written with its Tipo) rather than a class
    // petition (written with its Classe).
    bool Diversa() const { return FDiversa; }
    void setDiversa(bool valor) { FDiversa = valor; }
    int Classe() const { return FClasse; }
    // The class, and a class petition.
    void SetClasse(int valor);
    int Tipo() const { return FTipo; }
    // The type, and a miscellaneous petition.
    void SetTipo(int valor);
    // Written only when not empty.
    const QString &AssuntoPrincipal() const { return FAssuntoPrincipal; }
    void SetAssuntoPrincipal(const QString &valor) { FAssuntoPrincipal = valor; }
    const QString &NomePDF() const { return FNomePDF; }
    const QByteArray &ArquivoPDF() const { return FArquivoPDF; }

    // A miscellaneous petition whose only party is the "Solicitante" Nome.
    void SetSolicitante(const QString &Nome);
    void AdicionaParte(const QString &xTipo, const QString &xNome);
    // The petition's bytes, and the file-name part of its name as NomePDF.
    void AdicionaPeticao(const QString &xNome, const QByteArray &xPDF);
    // A document after the others: its type (the court's id as text), its
    // name and its bytes.
    void AdicionaDocumento(const QString &xTipo, const QString &xNome, const QByteArray &xPDF);

    // Builds the body and a new archive (the petition first, then the
    // documents in the order of the body's lines; written whole, its entries
    // readable); both are replaced only when the building ends. Always true.
    bool GerarXML();

    const QByteArray &XML() const { return FXML; }
    // The archive of the last GerarXML; null before the first.
    TZipArquivo *Zip() const { return FZip.get(); }

private:
    struct TParte
    {
        QString Tipo;
        QString Nome;
    };
    struct TDocumento
    {
        QString Tipo;
        QString Nome;
        QByteArray Conteudo;
    };

    QString FProcesso;
    int FForo = 0;
    bool FDiversa = false;
    int FClasse = 0;
    int FTipo = 0;
    QString FAssuntoPrincipal;
    QString FNomePDF;
    QByteArray FArquivoPDF;
    std::vector<TParte> FPartes;
    std::vector<TDocumento> FDocumentos;
    QByteArray FXML;
    std::unique_ptr<TZipArquivo> FZip;
};
