#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The protest remittance to the notaries' centre, layout version "043":
// a text file of 600-character records (a header, one detail per debt, a
// trailer) or an XML file carrying the same fields as attributes. This
// file only writes lines; reading the debts and storing the file is the
// lots' business (LotesProtesto.h).

// What one detail record tells of a debt: the lot's bank and account, the
// client body as drawer and beneficiary, the debt and its debtor with the
// debt's delivery address.
struct TItemProtesto
{
    int IdDivida = 0;             // TITULO_CEDENTE
    QString AgConta;              // bank AGENCIA followed by the lot's CONTA
    QString Favorecido;           // client NOME (also SACADOR)
    QString DocSacador;           // client CGC: its digits and capital letters
    QString EndSacador;
    QString CepSacador;           // digits only
    QString CidadeSacador;        // also PRACA
    QString UfSacador;
    QString NrTitulo;             // D056, the CDA number
    QDate Emissao;                // D014, also the due date
    double Valor = 0;             // D010, also the balance
    QString Devedor;
    QString TipoDevedor = QStringLiteral("0");   // "1" legal, "2" natural, else "0"
    QString DocDevedor;           // CNPJ, else CPF
    QString EnderecoDevedor;      // street[, number][ - complement]
    QString CepDevedor;
    QString CidadeDevedor;
    QString UfDevedor;
    QString BairroDevedor;

    // The debt's delivery address lacks its street, postal code, city or
    // state: no record may be written for it.
    bool EnderecoIncompleto() const;
    // What the delivery address lacks, for the clerk: "Dívida 12 (JOSÉ):
    // endereço de entrega incompleto, falta CEP, cidade"; empty when whole.
    QString MotivoEnderecoIncompleto() const;
};

// The settings of one remittance that every record repeats.
struct TCabecalhoProtesto
{
    QString Apresentante;         // presenter code, 3 characters
    QString Cliente;              // the client body's full name
    QDate Data;                   // remittance date
    int Sequencia = 0;            // NSA
    int Municipio = 0;            // IBGE code of the municipality
    QString Formato = QStringLiteral("TXT");
    QString NomeArquivo;          // written into the XML file
};

// The amount of a record: whole cents, ties to even on the decimal value
// (2.665 gives 266, 2.675 gives 268).
qint64 CentavosProtesto(double valor);

// "B" + presenter + "DDMM.YY" + the remittance's number among the day's
// remittances of that presenter, one digit: 1 for the first ... 9, and 0
// for the tenth. The extension stays three digits, as the centre's names
// and the answer files' name check want; a presenter has at most
// RemessasPorDiaProtesto remittances a day.
inline constexpr int RemessasPorDiaProtesto = 10;
QString NomeArquivoProtesto(const QString &apresentante, const QDate &data, int remessaDoDia = 1);

// The acceptance letter as the record writes it: "B" is one blank, a
// blank letter is "N"; and the bearer's declaration, "C" when blank.
QString LetraAceiteProtesto(const QString &aceite);
QString DeclaracaoPortadorProtesto(const QString &portador);

// The lines of one remittance file, written in the order header, details,
// trailer. Text lines are 600 characters without their line end; Texto()
// joins them with CR LF.
class TArquivoProtesto
{
public:
    explicit TArquivoProtesto(const TCabecalhoProtesto &cabecalho);

    // Appends a detail with the given record sequence (2 for the first
    // detail). aceite and portador as LetraAceiteProtesto and
    // DeclaracaoPortadorProtesto give them; anexos the Base64 text of the
    // attachments' archive (XML only; empty for none).
    void AddDetailArquivo(const TItemProtesto &item, int linha, const QString &anexos, const QString &aceite,
                          const QString &portador);
    // Puts the header in front (and, for XML, the opening lines), with the
    // count of detail records + 1.
    void AddHeaderArquivo(int linhas);
    // Appends the trailer (and, for XML, the closing lines) with the count
    // of detail records + 1 and the sum of the detail amounts in cents.
    void AddTraillerArquivo(int linhas, qint64 totalCentavos);

    bool Xml() const { return FCabecalho.Formato != QStringLiteral("TXT"); }
    const QStringList &Linhas() const { return FLinhas; }
    QString Texto() const;

private:
    QString Atributos(const QString &prefixo, const QStringList &valores) const;

    TCabecalhoProtesto FCabecalho;
    QStringList FLinhas;
};

// An attribute value of the XML file with its special characters escaped.
QString EscaparAtributoProtesto(const QString &valor);
