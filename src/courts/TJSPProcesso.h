#pragma once

#include "Excecoes.h"
#include "ZipArquivo.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The filing of one execution process at a state court: the process, its
// parties and its CDAs, and the writer of the filing XML and of the kit's
// archive (the initial petition's PDF and, for São Paulo, one PDF per CDA).
// No database here: the model checks the party data it is given and builds
// texts and the archive.
//
// The XML is bytes in the court's encoding, built in one pass: Windows-1252
// for São Paulo, UTF-8 for Rio de Janeiro. Every element stands on its own
// line, indented with blanks, and every line ends with CR LF; the lot
// consultation and the petition loader read the text line by line. Every
// value written (attributes and element texts) is escaped as an XML value
// ("&", "<", ">", """ and "'" as entities, a line break as a character
// reference: EscaparXMLWin1252), so a value without those characters is
// written as it stands.
//
// Archive entries and the names the XML gives them are the same text: the
// file-name part of the name (folders dropped), made a safe file name
// (NomeArquivoSeguro). Two entries of one name stop the writing with
// "Não foi possível incluir ... no arquivo compactado.".

// Which court's layout GerarXML writes.
enum tribunal {
    tjSP = 0, // São Paulo
    tjRJ = 1, // Rio de Janeiro (national MNI model)
};

// A party value refused by its setter; the property keeps its value.
class ETJSPCDAError : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// The postal code written for a Rio de Janeiro party that has none. Kit
// generation sets it from the filing configuration before it writes.
extern QString cepDefault;

// n blanks.
QByteArray MS(int n);
// At least three digits, zero-padded: 7 gives "007", 1234 "1234".
QByteArray TresDigitos(int valor);
// A value as XML text, in Windows-1252 (a character beyond it becomes "?")
// or in UTF-8: escaped by EscaparXML, CR and LF as the references "&#13;"
// and "&#10;" (the value stays on its line), the other control characters
// but the tab left out, since XML cannot hold them.
QByteArray EscaparXMLWin1252(const QString &valor);
QByteArray EscaparXMLUTF8(const QString &valor);
// The attribute text ` Nome="valor"` with the value escaped, in
// Windows-1252 (XMLAttribute) or UTF-8 (XMLAttributeUTF8); empty when the
// value is empty and not Required.
QByteArray XMLAttribute(const char *Attribute, const QString &Value, bool Required);
QByteArray XMLAttributeUTF8(const char *Attribute, const QString &Value, bool Required);

// A list that owns its items, in order; an index outside it is EErroFaixa.
template <class T>
class TListaTJSP
{
public:
    int Count() const { return int(FItens.size()); }
    T &Add(std::unique_ptr<T> item)
    {
        FItens.push_back(std::move(item));
        return *FItens.back();
    }
    T &Item(int indice) const
    {
        if (indice < 0 || indice >= Count())
            throw EErroFaixa(QStringLiteral("Índice %1 fora da lista (%2 itens).").arg(indice).arg(Count()));
        return *FItens[size_t(indice)];
    }
    void Clear() { FItens.clear(); }

private:
    std::vector<std::unique_ptr<T>> FItens;
};

// One party. Texts are empty at creation; the fields with a rule refuse a
// value with ETJSPCDAError. Lengths count Windows-1252 characters.
class TTJSPPessoa
{
public:
    TTJSPPessoa() = default;
    // Assigns, in this order and through the setters: name, gender, kind,
    // street, number, complement, district, municipality, state, postal
    // code, CNPJ, CPF. The first refused value throws.
    TTJSPPessoa(const QString &Nome, const QString &Genero, const QString &TipoPessoa,
                const QString &Logradouro, const QString &Numero, const QString &Complemento,
                const QString &Bairro, const QString &Municipio, const QString &UF,
                const QString &Cep, const QString &CNPJ, const QString &CPF);

    TTJSPPessoa(const TTJSPPessoa &) = delete;
    TTJSPPessoa &operator=(const TTJSPPessoa &) = delete;

    const QString &Nome() const { return FNome; }
    void setNome(const QString &valor);                 // 1 to 120 characters
    // "Fisica", "Juridica" or "Outros"; another kind than "Fisica" empties
    // CPF, another than "Juridica" empties CNPJ.
    const QString &TipoPessoa() const { return FTipoPessoa; }
    void setTipoPessoa(const QString &valor);
    const QString &Genero() const { return FGenero; }
    void setGenero(const QString &valor) { FGenero = valor; }
    const QString &Email() const { return FEmail; }
    void setEmail(const QString &valor) { FEmail = valor; }
    const QString &Logradouro() const { return FLogradouro; }
    void setLogradouro(const QString &valor);           // up to 100
    const QString &Numero() const { return FNumero; }
    void setNumero(const QString &valor);               // up to 12
    const QString &Complemento() const { return FComplemento; }
    void setComplemento(const QString &valor);          // up to 50
    const QString &Bairro() const { return FBairro; }
    void setBairro(const QString &valor);               // up to 60
    const QString &Municipio() const { return FMunicipio; }
    void setMunicipio(const QString &valor);            // up to 40
    const QString &UF() const { return FUF; }
    void setUF(const QString &valor);                   // up to 2
    // Up to 8 characters, only the digits 0 to 9.
    const QString &Cep() const { return FCep; }
    void setCep(const QString &valor);
    // Formatted or digits.
    const QString &CPF() const { return FCPF; }
    void setCPF(const QString &valor) { FCPF = valor; }
    const QString &CNPJ() const { return FCNPJ; }
    void setCNPJ(const QString &valor) { FCNPJ = valor; }

    // The party's element, starting with Recuo blanks, without a line break
    // after the closing tag: São Paulo (Windows-1252) and Rio de Janeiro
    // (UTF-8).
    QByteArray GerarXML(int Recuo) const;
    QByteArray GerarXMLRJ(int Recuo) const;

private:
    QString FNome;
    QString FTipoPessoa;
    QString FGenero;
    QString FEmail;
    QString FLogradouro;
    QString FNumero;
    QString FComplemento;
    QString FBairro;
    QString FMunicipio;
    QString FUF;
    QString FCep;
    QString FCPF;
    QString FCNPJ;
};

// One inscription term of a CDA.
struct TTJSPTermo
{
    TTJSPTermo(bool CredTributario, const QString &Numero, const QDate &Data, double Valor)
        : CredTributario(CredTributario), Numero(Numero), Data(Data), Valor(Valor)
    {
    }

    bool CredTributario = false; // the debt is a tax credit
    QString Numero;
    QDate Data;
    double Valor = 0;            // reais
};

class TTJSPTermos : public TListaTJSP<TTJSPTermo>
{
public:
    TTJSPTermo &Termo(int indice) const { return Item(indice); }
};

// One certificate of debt.
class TTJSPCDA
{
public:
    TTJSPCDA() = default;
    TTJSPCDA(const QString &Numero, const QDate &Data, double Valor, const QDate &DataAtualizacao,
             double ValorAtualizado, qint16 AnoBaseCDA);
    // Also the CDA's PDF: its bytes and the file-name part of its name.
    TTJSPCDA(const QString &Numero, const QDate &Data, double Valor, const QDate &DataAtualizacao,
             double ValorAtualizado, qint16 AnoBaseCDA, const QString &NomeArquivo, const QByteArray &PDF);

    TTJSPCDA(const TTJSPCDA &) = delete;
    TTJSPCDA &operator=(const TTJSPCDA &) = delete;

    QString Numero;
    QDate Data;
    double Valor = 0;            // reais, at inscription
    QDate DataAtualizacao;
    double ValorAtualizado = 0;  // reais
    qint16 AnoBaseCDA = 0;
    TTJSPTermos Termos;
    QString NomePDF;             // without folders
    QByteArray ArquivoPDF;       // empty when the kit carries no CDA documents
};

class TTJSPPessoas : public TListaTJSP<TTJSPPessoa>
{
public:
    TTJSPPessoa &Pessoa(int indice) const { return Item(indice); }
};

class TTJSPCDAs : public TListaTJSP<TTJSPCDA>
{
public:
    TTJSPCDA &CDA(int indice) const { return Item(indice); }
};

// One filing: filled by kit generation and written by GerarXML, or loaded
// back from a stored kit by Load for sending.
class TTJSPProcesso
{
public:
    TTJSPProcesso() = default;
    TTJSPProcesso(const TTJSPProcesso &) = delete;
    TTJSPProcesso &operator=(const TTJSPProcesso &) = delete;

    int Foro = 0;                  // court district
    double ValorCausa = 0;         // reais
    int Competencia = 0;
    int Classe = 0;
    QString AssuntoPrincipal;
    QStringList OutrosAssuntos;
    TTJSPPessoa Orgao;             // the filing institution
    TTJSPPessoas Executados;       // the parties sued, in order
    TTJSPCDAs CDAS;
    QString BaseLegal = QStringLiteral("."); // Rio de Janeiro only
    QString NomePDF;               // the initial petition, without folders
    QByteArray ArquivoPDF;
    tribunal TJ = tjSP;

    // The petition's bytes, and the file-name part of its name as NomePDF.
    void AdicionaPeticao(const QString &NomeArquivo, const QByteArray &PDF);

    // Writes the layout of TJ: a new XML and a new archive (written whole,
    // its entries readable), both replaced only when the writing ends.
    // Always true.
    bool GerarXML();
    // The Rio de Janeiro layout, whatever TJ says.
    bool GerarXMLRJ();

    // A stored kit: the XML as it is and a copy of the archive (which may be
    // this model's own). The other properties keep their values. Bytes that
    // are not a zip throw as TZipArquivo::Carregar and change nothing.
    void Load(const QByteArray &XML, TZipArquivo &Zip);
    void Load(const QByteArray &XML, const QByteArray &BytesZip);

    // The last XML written or loaded.
    const QByteArray &XML() const { return FXML; }
    // The last archive written or loaded; null before the first.
    TZipArquivo *Zip() const { return FZip.get(); }

private:
    QByteArray FXML;
    std::unique_ptr<TZipArquivo> FZip;
};

// The name under which a file enters an archive and the XML that lists it:
// the part after the last folder separator ("/", "\" or ":"), made safe by
// NomeArquivoSeguro.
QString NomeEntradaTJSP(const QString &NomeArquivo);
// The file-name part of a name: what follows its last "/", "\" or ":".
QString NomeSemPasta(const QString &NomeArquivo);
