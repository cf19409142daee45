/*
 * Checks the answer files of a protest lot, a confirmation or a return, reads them into lines and
 * applies those lines to the database. A file is fixed-width text or XML; both are cut into detail
 * strings that one field reader understands, so everything after the split is shared.
 * LerRetornoProtesto checks the file name and the whole content before it reads a record, then
 * pairs each detail with the stored debt row of the lot and logs the pairs it fills. It leaves the
 * debt rows as they are: AplicarRetornoProtesto writes them later from the lines read, moves
 * withdrawn and faulty debts to other lots and advances the lot's state. The order over a lot's
 * life is confirmation first, return second, enforced by ExigirSituacaoRetornoProtesto.
 */
#include "RetornoProtesto.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ExecucaoLote.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "LotesProtesto.h"
#include "Win1252.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QXmlStreamReader>

namespace retorno_protesto {

// Line break of the stored history and of the joined error descriptions; the splitting of the file
// does not use it.
const QString CRLF = QStringLiteral("\r\n");

// A field of a detail: positions counted from 1, both ends included.
struct TCampo
{
    // The field's number serves twice: it forms the XML attribute name (11 gives t11) and is
    // quoted to the user when an amount is refused.
    int Numero;
    int Inicio;
    int Tamanho;
};

// In a text record this is characters 199 to 213, in XML the attribute t11. The number, the start
// and the length must change together, since both forms of the file go through the same constant.
const TCampo CampoDivida{11, 199, 15};
const TCampo CampoTitulo{17, 247, 14};
const TCampo CampoSaldo{18, 261, 14};
const TCampo CampoCartorio{31, 446, 2};
const TCampo CampoProtocolo{32, 448, 10};
const TCampo CampoOcorrencia{33, 458, 1};
const TCampo CampoDataProtocolo{34, 459, 8};
const TCampo CampoCustasProtesto{35, 467, 10};
const TCampo CampoDataOcorrencia{37, 478, 8};
// The first error code stands apart from the other four, which CampoErros holds side by side as 4
// x 2 characters; LerRetornoProtesto joins the two fields before it cuts the codes.
const TCampo CampoErro1{38, 486, 2};
const TCampo CampoCustasCartorio{40, 508, 10};
const TCampo CampoDespesas{42, 524, 10};
const TCampo CampoErros{47, 558, 8};
const TCampo CampoDemaisDespesas{50, 568, 10};

// One detail of either form.
class TDetalhe
{
public:
    TDetalhe(const QString &texto, bool xml)
        : FTexto(texto)
        , FXml(xml)
    {
    }

    // The field as read: by position in a text line; in XML the text after
    // the first t<NN>=" up to the next double quote.
    QString Campo(const TCampo &campo) const
    {
        // Inicio counts from 1 and mid from 0, hence the subtraction: the occurrence at 458 is
        // read with mid(457, 1).
        if (!FXml)
            return FTexto.mid(campo.Inicio - 1, campo.Tamanho);
        const QString marca = QStringLiteral("t%1=\"").arg(campo.Numero);
        const qsizetype inicio = FTexto.indexOf(marca);
        // An absent attribute reads as an empty text, just like a blank field. What that means
        // depends on the field: an amount becomes 0, a date invalid, an error code none, while an
        // empty debt id gets the file refused.
        if (inicio < 0)
            return QString();
        const qsizetype valor = inicio + marca.size();
        const qsizetype fim = FTexto.indexOf(u'"', valor);
        // Without a closing quote the value runs to the end of the detail.
        return fim < 0 ? FTexto.mid(valor) : FTexto.mid(valor, fim - valor);
    }

private:
    QString FTexto;
    bool FXml;
};

// The lines of an answer file, without their line ends (LF or CR LF); blank
// lines after the last record are none. A file of CR alone is one line, which
// its header check refuses.
QStringList LinhasRetorno(const QString &texto)
{
    // Splitting at LF alone covers both line ends, because the CR left at the end of a line is cut
    // off next. It has to go before the length check, or a 600-character record would count 601.
    QStringList linhas = texto.split(u'\n');
    for (QString &linha : linhas)
        if (linha.endsWith(u'\r'))
            linha.chop(1);
    // Only empty lines at the end are dropped. One between records stays in the list and is
    // refused by ConferirTexto for its length, so record numbers in messages match the lines of
    // the file.
    while (!linhas.isEmpty() && linhas.constLast().isEmpty())
        linhas.removeLast();
    return linhas;
}

// The details of a file: the "tr" elements of an XML file (blank ones
// dropped in a confirmation), every line of a text file but the first and
// the last.
QStringList Detalhes(const QString &texto, bool xml, TTipoRetornoProtesto tipo)
{
    QStringList detalhes;
    if (xml) {
        qsizetype posicao = 0;
        // A plain text search, not a parse: it keeps each element as raw text for TDetalhe::Campo.
        // ConferirXml later counts the same elements with a real XML reader, and the two counts
        // must agree.
        while ((posicao = texto.indexOf(QStringLiteral("<tr"), posicao)) >= 0) {
            const qsizetype fim = texto.indexOf(QStringLiteral("/>"), posicao);
            const QString elemento = fim < 0 ? texto.mid(posicao) : texto.mid(posicao, fim - posicao);
            if (tipo == TTipoRetornoProtesto::Retorno || !elemento.trimmed().isEmpty())
                detalhes.append(elemento);
            // An element that is never closed takes the rest of the text and ends the search, as
            // there is no position to go on from.
            if (fim < 0)
                break;
            posicao = fim + 2;
        }
        return detalhes;
    }
    const QStringList linhas = LinhasRetorno(texto);
    // With fewer than three lines there is no detail: the first and the last are header and
    // trailer whatever they contain, and ConferirTexto checks their types.
    for (qsizetype i = 1; i + 1 < linhas.size(); ++i)
        detalhes.append(linhas[i]);
    return detalhes;
}

const QString TituloImportar = QStringLiteral("Importar arquivos");

// Every refusal of the file's content carries the same title, and the exception leaves the caller
// before any record is read or logged.
[[noreturn]] void Recusar(const QString &mensagem)
{
    throw ERecusa(TituloImportar, mensagem);
}

// The expected number includes header and trailer, so both callers pass the details plus two. Ten
// details need a count of 12; a blank or non-numeric count is refused too, with blank shown as 0.
void ConferirContagem(const QString &informado, qsizetype registros)
{
    bool ok = false;
    const int contagem = informado.trimmed().toInt(&ok);
    if (!ok || contagem != registros)
        Recusar(QStringLiteral("O rodapé do arquivo informa %1 registros, mas o arquivo tem %2: o arquivo está "
                               "incompleto ou alterado.")
                    .arg(ok ? QString::number(contagem)
                            : informado.trimmed().isEmpty() ? QStringLiteral("0") : informado.trimmed())
                    .arg(registros));
}

// A text file's records: header first, trailer last, details between,
// 600 characters each, and the trailer's count.
void ConferirTexto(const QString &texto)
{
    // The caller has already refused a blank text, so the list has at least one line here and
    // constFirst is valid.
    const QStringList linhas = LinhasRetorno(texto);
    // The lengths come first because the type checks below read the character at position 0 of
    // each line, which an empty line would not have.
    for (qsizetype i = 0; i < linhas.size(); ++i)
        if (linhas[i].size() != 600)
            Recusar(QStringLiteral("Registro %1: tem %2 caracteres; cada registro do arquivo tem 600.")
                        .arg(i + 1)
                        .arg(linhas[i].size()));
    if (linhas.constFirst().at(0) != u'0')
        Recusar(QStringLiteral("Registro 1: o arquivo não começa pelo registro de cabeçalho (tipo 0)."));
    // A file with a single line is refused here even if that line is long enough, since one record
    // cannot be header and trailer at once.
    if (linhas.size() < 2 || linhas.constLast().at(0) != u'9')
        Recusar(QStringLiteral("O arquivo não termina pelo registro de rodapé (tipo 9): está incompleto."));
    for (qsizetype i = 1; i + 1 < linhas.size(); ++i)
        if (linhas[i].at(0) != u'1')
            Recusar(QStringLiteral("Registro %1: tipo de registro \"%2\" inválido; os registros entre o cabeçalho e "
                                   "o rodapé são de detalhe (tipo 1).")
                        .arg(i + 1)
                        .arg(linhas[i].at(0)));
    // The count is the last four characters of the trailer, 597 to 600.
    ConferirContagem(linhas.constLast().mid(596, 4), linhas.size());
}

// An XML answer read through by an XML reader: whole, of its kind, with
// header and trailer, and the trailer's count (t08) that of the records.
void ConferirXml(const QString &texto, const QString &raiz, qsizetype detalhesAchados)
{
    // The whole document is read even though the details were already cut out, because only
    // reading to the end shows whether the XML is well formed and complete.
    QXmlStreamReader leitor(texto);
    bool cabecalho = false;
    bool rodape = false;
    bool primeiro = true;
    qsizetype detalhes = 0;
    QString contagem;
    while (!leitor.atEnd()) {
        if (leitor.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView nome = leitor.name();
        // The first element met is the root, and its name tells a confirmation from a return.
        if (primeiro && nome != raiz)
            Recusar(QStringLiteral("O arquivo XML não é um arquivo de %1.").arg(raiz));
        primeiro = false;
        // Nothing may follow the trailer, otherwise its count could describe only a part of the
        // file.
        if (rodape && (nome == u"tr" || nome == u"hd"))
            Recusar(QStringLiteral("O arquivo XML tem registros depois do rodapé (tl)."));
        if (nome == u"hd")
            cabecalho = true;
        else if (nome == u"tr")
            ++detalhes;
        else if (nome == u"tl") {
            rodape = true;
            contagem = leitor.attributes().value(QStringLiteral("t08")).toString();
        }
    }
    // A reading error ends the loop just as the end of the document does, so it has to be told
    // apart before the missing header or trailer is reported; a truncated file is thus named as
    // malformed, with its line.
    if (leitor.hasError())
        Recusar(QStringLiteral("O arquivo XML está incompleto ou malformado (linha %1: %2).")
                    .arg(leitor.lineNumber())
                    .arg(leitor.errorString()));
    if (!cabecalho)
        Recusar(QStringLiteral("O arquivo XML não tem o registro de cabeçalho (hd)."));
    if (!rodape)
        Recusar(QStringLiteral("O arquivo XML não tem o registro de rodapé (tl): está incompleto."));
    // The text search ends an element at "/>". In <tr ...></tr><tr .../> it would find one detail
    // where the reader counts two, and the second debt would be lost; the difference refuses the
    // file instead.
    if (detalhes != detalhesAchados)
        Recusar(QStringLiteral("O arquivo XML tem registros de detalhe (tr) que não podem ser lidos."));
    ConferirContagem(contagem, detalhes + 2);
}

QString Data(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString DataHora(const QDateTime &data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

QString Valor(const QVariant &valor)
{
    return ValorEmTexto(NumeroOuZero(valor));
}

// A date without time is stored as midnight. An invalid one becomes a null that still carries the
// date-time type, so the parameter is bound with a type.
QVariant DataOuNulo(const QDate &data)
{
    return data.isValid() ? QVariant(QDateTime(data, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

QVariant DataHoraOuNulo(const QDateTime &data)
{
    return data.isValid() ? QVariant(data) : QVariant(QMetaType(QMetaType::QDateTime));
}

// Zero stands for "no value" here: a lot without sequence or an empty error position goes to the
// database as NULL, not as 0.
QVariant InteiroOuNulo(int valor)
{
    return valor != 0 ? QVariant(valor) : QVariant(QMetaType(QMetaType::Int));
}

// Keeps null and zero apart, unlike InteiroOuNulo: an amount of 0 in a return is stored as 0, and
// only an unset one as NULL.
QVariant DoubleOuNulo(const QVariant &valor)
{
    return valor.isNull() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(valor.toDouble());
}

// The centre's occurrence and irregularity descriptions, read once a run.
QMap<QString, QString> Descricoes(const QString &sql)
{
    // Keys are kept trimmed, as the codes from the file are trimmed before the lookup. Should two
    // rows share a key, the one read last stays.
    QMap<QString, QString> descricoes;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Executar();
    while (consulta.Proximo())
        descricoes.insert(consulta.Valor(0).toString().trimmed(), consulta.Valor(1).toString());
    return descricoes;
}

// The texts that differ between the two kinds of answer. Marca has two uses: it recognises the XML
// form in RetornoProtestoXml and, without its brackets, is the root name ConferirXml demands.
struct TTextosAcao
{
    QString Progresso;
    QString AcaoXml;
    QString AcaoTxt;
    QString Marca;
};

TTextosAcao Textos(TTipoRetornoProtesto tipo)
{
    if (tipo == TTipoRetornoProtesto::Confirmacao)
        return {QStringLiteral("Processando arquivo de confirmação %1"), QStringLiteral("Importar Confirmacao (XML)"),
                QStringLiteral("Importar Confirmacao (TXT)"), QStringLiteral("<confirmacao>")};
    return {QStringLiteral("Processando arquivo de retorno %1"), QStringLiteral("Importar Retorno (XML)"),
            QStringLiteral("Importar Retorno (TXT)"), QStringLiteral("<retorno>")};
}

// The stored answer of a debt of the lot.
struct TProtestoDivida
{
    // Stays false when the debt has no row in this lot; the ids then stay 0, and the IdProtesto of
    // 0 copied to the line makes the application skip it.
    bool Encontrado = false;
    int IdProtesto = 0;
    int Cartorio = 0;
    QString Protocolo;
    QDateTime DtConfirmacao;
    QDateTime DtRetorno;
    int IdProtestoDivida = 0;
    int IdPessoa = 0;
    QString Devedor;
};

} // namespace retorno_protesto

// Leading zeros and blanks around the number are accepted, so "07" gives 7. Text that is not a
// number, blank included, gives a null variant, which callers can tell from a real 0.
QVariant InteiroRetornoProtesto(const QString &texto)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    return ok ? QVariant(valor) : QVariant();
}

// Takes eight digits as day, month and year: "05032024" is 5 March 2024. A zero-filled field
// starts with "00", which no day does, and gives an invalid date like a blank one or an impossible
// day.
QDate DataRetornoProtesto(const QString &texto)
{
    const QString data = texto.trimmed();
    if (data.startsWith(QStringLiteral("00")) || data.size() != 8)
        return QDate();
    return QDate::fromString(data, QStringLiteral("ddMMyyyy"));
}

// Without a point the last two digits are cents: "0000012345" gives 123.45. With a point the
// digits after it set the scale: "12.5" becomes 125 divided by 10. An empty field is 0, and
// anything that is not a digit, signs and commas included, gives no value.
std::optional<double> ValorRetornoProtesto(const QString &texto)
{
    QString valor = texto.trimmed();
    const qsizetype ponto = valor.indexOf(u'.');
    int decimais = 2;
    if (ponto >= 0) {
        decimais = static_cast<int>(valor.size() - ponto - 1);
        valor.remove(u'.');
    }
    if (valor.isEmpty())
        return 0.0;
    // Eighteen digits are sure to fit the 64-bit integer used for the conversion, so toLongLong
    // cannot overflow.
    if (valor.size() > 18)
        return std::nullopt;
    for (const QChar c : valor)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    double divisor = 1;
    for (int i = 0; i < decimais; ++i)
        divisor *= 10;
    return static_cast<double>(valor.toLongLong()) / divisor;
}

// Derives the name expected for the answer from the name of the lot's file: B1230503.241 becomes
// C1230503.241 for a confirmation and R1230503.241 for a return. A name that does not begin with B
// or b is given back trimmed but otherwise unchanged.
QString NomeArquivoRespostaProtesto(const QString &nomeLote, TTipoRetornoProtesto tipo)
{
    QString nome = nomeLote.trimmed();
    if (nome.startsWith(u'B', Qt::CaseInsensitive))
        nome[0] = tipo == TTipoRetornoProtesto::Confirmacao ? u'C' : u'R';
    return nome;
}

bool ValidarNomeArquivoProtesto(const QString &nome, const QString &nomeLote)
{
    const QString base = QFileInfo(nome).fileName();
    const qsizetype ponto = base.lastIndexOf(u'.');
    if (ponto >= 0) {
        const QString extensao = base.mid(ponto + 1);
        if (extensao.size() > 3)
            return false;
        for (const QChar c : extensao)
            if (!c.isDigit())
                return false;
    }
    if (base.size() != 12)
        return false;
    // Text that is not a number converts to 0, which the range check refuses together with real
    // zeros.
    const int dia = base.mid(4, 2).toInt();
    const int mes = base.mid(6, 2).toInt();
    if (dia < 1 || dia > 31 || mes < 1 || mes > 12)
        return false;
    // The first letter is left out because it differs between the remittance and its answers, and
    // the extension is not compared either.
    return base.mid(1, 7).compare(nomeLote.trimmed().mid(1, 7), Qt::CaseInsensitive) == 0;
}

// Both forms are decoded as Windows-1252. It uses one byte per character, so the field positions
// of a text record hold after the decoding.
QString TextoArquivoRetornoProtesto(const QByteArray &bytes)
{
    return DeWin1252(bytes);
}

QString LerArquivoRetornoProtesto(const QString &caminho)
{
    return TextoArquivoRetornoProtesto(LerArquivoExterno(caminho, TamanhoMaximoArquivoRetornoProtesto,
                                                         QStringLiteral("arquivos de resposta do protesto")));
}

// Uses the same condition by which AplicarRetornoProtesto skips a line, so false means that
// applying these lines would end in its refusal for no debt applied. The two must be kept alike.
bool TLeituraRetornoProtesto::Aplicavel() const
{
    for (const TLinhaRetornoProtesto &linha : Linhas)
        if (linha.IdProtesto != 0 && linha.Preenchida)
            return true;
    return false;
}

// Checks the structure first, then each detail, and throws at the first problem. The details it
// returns are the ones it checked, so the reading works on the same strings and need not split the
// file again.
QStringList ConferirRetornoProtesto(TTipoRetornoProtesto tipo, const QString &texto, bool xml)
{
    using namespace retorno_protesto;
    // Must come before the text check, which takes the first line without asking whether there is
    // one.
    if (texto.trimmed().isEmpty())
        Recusar(QStringLiteral("O arquivo está vazio."));
    const QStringList detalhes = Detalhes(texto, xml, tipo);
    if (xml)
        ConferirXml(texto, Textos(tipo).Marca.mid(1).chopped(1), detalhes.size());
    else
        ConferirTexto(texto);

    // A return is also checked for title, balance and further expenses, which a confirmation does
    // not read. An amount read in LerRetornoProtesto has to be in this list, or a bad one would
    // silently become 0 there.
    QList<retorno_protesto::TCampo> valores{CampoCustasProtesto, CampoCustasCartorio, CampoDespesas};
    if (tipo == TTipoRetornoProtesto::Retorno)
        valores += {CampoTitulo, CampoSaldo, CampoDemaisDespesas};
    QHash<int, int> dividas;   // debt id, its record
    for (qsizetype i = 0; i < detalhes.size(); ++i) {
        // The header is record 1, so the first detail is record 2; the reading numbers its records
        // in the same way.
        const int registro = static_cast<int>(i + 2);
        const TDetalhe detalhe(detalhes[i], xml);
        const QString id = detalhe.Campo(CampoDivida).trimmed();
        bool ok = false;
        const int divida = id.toInt(&ok);
        // An empty id and one too large for an int fail here as well, so the later conversion in
        // LerRetornoProtesto cannot turn a bad id into 0.
        if (!ok)
            Recusar(QStringLiteral("Registro %1: '%2' não é um código de dívida válido.").arg(registro).arg(id));
        const auto anterior = dividas.constFind(divida);
        // The same debt twice would make the second record overwrite the answer of the first. Ids
        // are compared as numbers, so "00123" and "123" are duplicates.
        if (anterior != dividas.constEnd())
            Recusar(QStringLiteral("Registro %1: a dívida %2 já consta do registro %3.")
                        .arg(registro)
                        .arg(divida)
                        .arg(anterior.value()));
        dividas.insert(divida, registro);
        for (const retorno_protesto::TCampo &campo : valores) {
            const QString valor = detalhe.Campo(campo).trimmed();
            // Tested before the conversion only to give a clearer message: ValorRetornoProtesto
            // would reject the sign too, but as something that is not a number.
            if (valor.startsWith(u'-'))
                Recusar(QStringLiteral("Registro %1, campo %2: o valor \"%3\" é negativo.")
                            .arg(registro)
                            .arg(campo.Numero)
                            .arg(valor));
            if (!ValorRetornoProtesto(valor))
                Recusar(QStringLiteral("Registro %1, campo %2: o valor \"%3\" não é um número.")
                            .arg(registro)
                            .arg(campo.Numero)
                            .arg(valor));
        }
    }
    return detalhes;
}

// Asks for the mark of the given kind as well as the XML declaration. An XML answer of the other
// kind is therefore taken for text, where the header check expects a record that begins with 0.
bool RetornoProtestoXml(const QString &texto, TTipoRetornoProtesto tipo)
{
    using namespace retorno_protesto;
    return texto.contains(Textos(tipo).Marca) && texto.contains(QStringLiteral("<?xml"));
}

// Builds the readable text of one log row: the action, one "label = value" line per field, then
// the occurrence and the errors. It takes its values from the line as read, so the log shows the
// answer even if it is never applied.
QString HistoricoRetornoProtesto(const QString &acao, const TLinhaRetornoProtesto &linha, int idProtestoDivida,
                                 int idPessoa, const QString &devedor)
{
    using namespace retorno_protesto;
    QString texto = acao + CRLF + CRLF;
    const auto item = [&texto](const char *rotulo, const QString &valor) {
        // The longest label, CD_PROTOCOLO_CARTORIO, has 21 characters, so a width of 22 lines up
        // the equals signs.
        texto += PadR(QString::fromLatin1(rotulo), QStringLiteral(" "), 22) + QStringLiteral("= ") + valor + CRLF;
    };
    item("ID_PROTESTO_DIVIDA", QString::number(idProtestoDivida));
    item("ID_PROTESTO", QString::number(linha.IdProtesto));
    item("ID_DIVIDA", QString::number(linha.IdDivida));
    item("ID_PESSOA", QString::number(idPessoa) + QStringLiteral(" - ") + devedor);
    item("ID_CARTORIO", linha.Cartorio.isNull() ? QString() : QString::number(linha.Cartorio.toInt()));
    item("CD_PROTOCOLO_CARTORIO", linha.Protocolo);
    item("DT_OCORRENCIA", Data(linha.DtOcorrencia));
    item("DT_PROTESTO", Data(linha.DtProtocolo));
    item("VL_CUSTAS_PROTESTO", ValorEmTexto(linha.VlCustasProtesto));
    item("VL_CUSTAS_CARTORIO", ValorEmTexto(linha.VlCustasCartorio));
    item("VL_DESPESAS", ValorEmTexto(linha.VlDespesas));
    item("VL_TITULO", Valor(linha.VlTitulo));
    item("VL_SALDO", Valor(linha.VlSaldo));
    item("VL_DEMAIS_DESPESAS", Valor(linha.VlDemaisDespesas));
    item("DT_CONFIRMACAO", DataHora(linha.DtConfirmacao));
    item("DT_RETORNO", DataHora(linha.DtRetorno));
    texto += CRLF;
    item("TP_OCORRENCIA", linha.TpOcorrencia + QStringLiteral(" - ") + linha.DsOcorrencia);
    for (int i = 0; i < 5; ++i) {
        // Held in a variable because item takes a bare pointer, which must stay valid during the
        // call.
        const QByteArray rotulo = "ID_ERRO_" + QByteArray::number(i + 1);
        item(rotulo.constData(), linha.Erros[i].isNull() ? QString() : QString::number(linha.Erros[i].toInt()));
    }
    // The descriptions may span several lines, one per known error code, so they close the text.
    texto += u' ' + linha.DsErros;
    return texto;
}

// Gives one line per detail, including those whose debt is not in the lot or is not filled. A
// wrong file name is no exception: the result comes back with NomeValido false and no lines, while
// bad content throws.
TLeituraRetornoProtesto LerRetornoProtesto(TTipoRetornoProtesto tipo, const QString &texto, const QString &nomeArquivo,
                                           const TLoteProtesto &lote, IControleProgresso *progresso)
{
    using namespace retorno_protesto;
    TLeituraRetornoProtesto leitura;
    leitura.NomeValido = ValidarNomeArquivoProtesto(nomeArquivo, lote.NomeArquivo);
    if (!leitura.NomeValido)
        return leitura;
    const TTextosAcao textos = Textos(tipo);
    leitura.Xml = RetornoProtestoXml(texto, tipo);
    const QString acao = leitura.Xml ? textos.AcaoXml : textos.AcaoTxt;
    const QStringList detalhes = ConferirRetornoProtesto(tipo, texto, leitura.Xml);
    const bool retorno = tipo == TTipoRetornoProtesto::Retorno;

    // Both description tables are loaded once, before the loop, so that a record costs only its
    // own lookup and its log row.
    const QMap<QString, QString> ocorrencias = Descricoes(
        QStringLiteral("SELECT CD_OCORRENCIA_TP, DS_OCORRENCIA_TP FROM KOLT_PROTESTO_OCORRENCIA_TP"));
    const QMap<QString, QString> erros =
        Descricoes(QStringLiteral("SELECT ID_ERRO_TP, DS_ERRO_TP FROM KOLT_PROTESTO_ERRO_TP"));
    const QVariant idLote = ValorUnicoSQL(AliasPadrao,
                                          QStringLiteral("SELECT ID_LOTE FROM KOLT_PROTESTO WHERE ID_PROTESTO = :LOTE"),
                                          {{QStringLiteral("LOTE"), lote.Id}});

    // The search is tied to this lot, so a debt that has moved to another lot counts as not found.
    // The left join keeps the row when the person is missing; the name is then empty.
    TConsulta buscar(AliasPadrao);
    buscar.Preparar(QStringLiteral(
        "SELECT PD.ID_PROTESTO, PD.ID_CARTORIO, PD.CD_PROTOCOLO_CARTORIO, PD.DT_CONFIRMACAO, PD.DT_RETORNO, "
        "PD.ID_PROTESTO_DIVIDA, PD.ID_PESSOA, P.NOME_RAZAO AS DS_DEVEDOR FROM KOLT_PROTESTO_DIVIDA PD "
        "LEFT JOIN ROJ_PESSOA P ON (P.ID_PESSOA = PD.ID_PESSOA) "
        "WHERE PD.ID_DIVIDA = :ID_DIVIDA AND PD.ID_PROTESTO = :ID_PROTESTO"));
    TConsulta log(AliasPadrao);
    log.Preparar(QStringLiteral(
        "INSERT INTO KOLT_PROTESTO_LOG (DATA, ID_USUARIO, ID_LOTE, ID_SEQUENCIA, ID_DIVIDA, ID_PROTESTO, "
        "ID_PROTESTO_DIVIDA, TP_OCORRENCIA, HISTORICO) VALUES (:DATA, :ID_USUARIO, :ID_LOTE, :ID_SEQUENCIA, "
        ":ID_DIVIDA, :ID_PROTESTO, :ID_PROTESTO_DIVIDA, :TP_OCORRENCIA, :HISTORICO)"));

    QList<TLinhaRetornoProtesto> lidas;
    TTransacao transacao(AliasPadrao);
    TExecucaoLote execucao(AliasPadrao, progresso);
    // The file is read whole or not at all: one refused record ends the run, and its reason is the
    // one reported below.
    execucao.PararNaPrimeiraRecusa(true);
    execucao.ConfirmarACada(1000);
    const TResultadoLote fim = execucao.Executar(
        static_cast<int>(detalhes.size()), textos.Progresso.arg(nomeArquivo),
        [&](int i) { return QString::number(i + 2); },
        [&](int i) {
            const TDetalhe detalhe(detalhes[i], leitura.Xml);
            TLinhaRetornoProtesto linha;
            linha.IdDivida = detalhe.Campo(CampoDivida).trimmed().toInt();
            TProtestoDivida guardado;
            buscar.Vincular(QStringLiteral("ID_DIVIDA"), linha.IdDivida);
            buscar.Vincular(QStringLiteral("ID_PROTESTO"), lote.Id);
            buscar.Executar();
            // A NULL notary or protocol is read as 0 or empty, the very values the match below
            // takes as "not answered yet".
            if (buscar.Proximo()) {
                guardado.Encontrado = true;
                guardado.IdProtesto = buscar.Valor(0).toInt();
                guardado.Cartorio = buscar.Valor(1).toInt();
                guardado.Protocolo = buscar.Valor(2).toString();
                guardado.DtConfirmacao = buscar.Valor(3).toDateTime();
                guardado.DtRetorno = buscar.Valor(4).toDateTime();
                guardado.IdProtestoDivida = buscar.Valor(5).toInt();
                guardado.IdPessoa = buscar.Valor(6).toInt();
                guardado.Devedor = buscar.Valor(7).toString();
                // Reads the result to its end before the same prepared statement is executed again
                // for the next record.
                while (buscar.Proximo()) {
                }
            }
            linha.IdProtesto = guardado.IdProtesto;
            const QVariant cartorio = InteiroRetornoProtesto(detalhe.Campo(CampoCartorio));
            const QString protocolo = detalhe.Campo(CampoProtocolo);
            // A confirmation fills every debt found in the lot. A return fills it only if nothing
            // was stored yet or if notary and protocol both match: with 3 and "123" stored, a
            // record with "03" and "123" is filled, one with "04" is not, so the answer of another
            // protocol cannot replace it.
            const bool preencher = guardado.Encontrado
                && (!retorno
                    || (guardado.Cartorio == 0 && guardado.Protocolo.trimmed().isEmpty())
                    || (cartorio.toInt() == guardado.Cartorio
                        && protocolo.trimmed() == guardado.Protocolo.trimmed()));
            if (preencher) {
                linha.Preenchida = true;
                // Taken once per record, so that new dates on the line and the date of the log row
                // are the same instant.
                const QDateTime agora = ServerNow();
                // A stored date wins over the current time, so reading a file again keeps the
                // first confirmation date. The return date works likewise, and a confirmation only
                // carries over what is stored.
                linha.DtConfirmacao = guardado.DtConfirmacao.isValid() ? guardado.DtConfirmacao : agora;
                linha.DtRetorno = retorno ? (guardado.DtRetorno.isValid() ? guardado.DtRetorno : agora)
                                          : guardado.DtRetorno;
                linha.Cartorio = cartorio;
                linha.Protocolo = protocolo;
                linha.TpOcorrencia = detalhe.Campo(CampoOcorrencia).trimmed();
                linha.DtProtocolo = DataRetornoProtesto(detalhe.Campo(CampoDataProtocolo));
                // The file check has already refused amounts that do not convert, so the fallback
                // to 0 does not hide a bad one.
                linha.VlCustasProtesto = ValorRetornoProtesto(detalhe.Campo(CampoCustasProtesto)).value_or(0);
                linha.DtOcorrencia = DataRetornoProtesto(detalhe.Campo(CampoDataOcorrencia));
                linha.VlCustasCartorio = ValorRetornoProtesto(detalhe.Campo(CampoCustasCartorio)).value_or(0);
                linha.VlDespesas = ValorRetornoProtesto(detalhe.Campo(CampoDespesas)).value_or(0);
                // In a confirmation these three amounts are left unset, and the application then
                // stores them as NULL.
                if (retorno) {
                    linha.VlTitulo = ValorRetornoProtesto(detalhe.Campo(CampoTitulo)).value_or(0);
                    linha.VlSaldo = ValorRetornoProtesto(detalhe.Campo(CampoSaldo)).value_or(0);
                    linha.VlDemaisDespesas = ValorRetornoProtesto(detalhe.Campo(CampoDemaisDespesas)).value_or(0);
                }
                // Padding both parts to their full width keeps each code at a fixed place in ten
                // characters. "07" and "1203" give 07, 12 and 03, followed by two empty positions.
                const QString codigos = PadR(detalhe.Campo(CampoErro1).trimmed(), QStringLiteral(" "), 2)
                    + PadR(detalhe.Campo(CampoErros).trimmed(), QStringLiteral(" "), 8);
                for (int e = 0; e < 5; ++e) {
                    const QString codigo = codigos.mid(e * 2, 2).trimmed();
                    const QVariant numero = InteiroRetornoProtesto(codigo);
                    // The number goes back to text without leading zeros, so "07" is looked up as
                    // "7".
                    const auto descricao = numero.isNull() ? erros.constEnd() : erros.constFind(QString::number(numero.toInt()));
                    // An empty or unknown code leaves its position null and adds no description.
                    // Since the application judges a debt faulty by its descriptions, an unknown
                    // code alone does not send it to the error lot.
                    if (descricao == erros.constEnd())
                        continue;
                    linha.DsErros += (linha.DsErros.isEmpty() ? QString() : CRLF)
                        + QStringLiteral("[%1] %2").arg(numero.toInt()).arg(descricao.value());
                    linha.Erros[e] = numero.toInt();
                }
                linha.DsOcorrencia = ocorrencias.value(linha.TpOcorrencia);

                // Only filled lines are logged, and already at the reading: the row records what
                // the file said, whether or not the lines are applied afterwards.
                log.Vincular(QStringLiteral("DATA"), agora);
                log.Vincular(QStringLiteral("ID_USUARIO"), Info.Codigo_Usuario);
                log.Vincular(QStringLiteral("ID_LOTE"), InteiroOuNulo(idLote.toInt()));
                log.Vincular(QStringLiteral("ID_SEQUENCIA"), InteiroOuNulo(lote.Sequencia));
                log.Vincular(QStringLiteral("ID_DIVIDA"), linha.IdDivida);
                log.Vincular(QStringLiteral("ID_PROTESTO"), linha.IdProtesto);
                log.Vincular(QStringLiteral("ID_PROTESTO_DIVIDA"), guardado.IdProtestoDivida);
                log.Vincular(QStringLiteral("TP_OCORRENCIA"), TextoOuNulo(linha.TpOcorrencia));
                log.Vincular(QStringLiteral("HISTORICO"),
                             HistoricoRetornoProtesto(acao, linha, guardado.IdProtestoDivida, guardado.IdPessoa,
                                                      guardado.Devedor));
                log.Executar();
            }
            TTransacao item(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
            // The line is captured by copy because it ends with this call, while the list outlives
            // the loop and is captured by reference. Adding it through the transaction ties it to
            // the confirmation of its record.
            item.AposConfirmar([&lidas, linha] { lidas.append(linha); });
            item.Confirmar();
        });
    // Throwing here leaves the outer transaction unconfirmed, and no lines reach the caller.
    if (fim.Recusados > 0)
        throw ERecusa(TituloImportar, execucao.Recusas().constFirst().Motivo);
    if (fim.Interrompido)
        throw EAbortado(QStringLiteral("Leitura do arquivo interrompida."));
    transacao.Confirmar();
    // Copied only after the commit, because the list is filled by the callbacks registered on
    // confirmation; an earlier copy could miss lines.
    leitura.Linhas = lidas;
    return leitura;
}

// A confirmation needs state 1 and a return state 3. Since a successful application moves the lot
// to 3 or 4, the same kind of answer cannot be applied twice to a lot.
void ExigirSituacaoRetornoProtesto(TTipoRetornoProtesto tipo, const TLoteProtesto &lote)
{
    if (tipo == TTipoRetornoProtesto::Confirmacao) {
        if (lote.Situacao != loteProtestoGerado)
            throw ERecusa(QStringLiteral("Arquivo Confirmação"),
                          QStringLiteral("Só é possível confirmar arquivo com tipo: Gerado"));
    } else if (lote.Situacao != loteProtestoConfirmado) {
        throw ERecusa(QStringLiteral("Arquivo Retorno"),
                      QStringLiteral("Só é possível importar Retorno de arquivo com tipo: Confirmado"));
    }
}

// Works in a single transaction: the debts' answers, the moves to other lots and the new state are
// committed together, and any exception before the commit leaves it unconfirmed.
TAplicacaoRetornoProtesto AplicarRetornoProtesto(TTipoRetornoProtesto tipo, int lote,
                                                 const QList<TLinhaRetornoProtesto> &linhas,
                                                 IControleProgresso *progresso)
{
    using namespace retorno_protesto;
    const bool retorno = tipo == TTipoRetornoProtesto::Retorno;
    TAplicacaoRetornoProtesto resultado;
    resultado.Titulo = QStringLiteral("Confirmar Arquivo");
    TTransacao transacao(AliasPadrao);
    // The state is read under a row lock and checked afterwards, not taken from the caller, who
    // may have loaded the lot long before. Two imports at once thus cannot both pass the check.
    const auto situacao = TravarLinha(AliasPadrao, QStringLiteral("KOLT_PROTESTO"), {QStringLiteral("TP_LOTE")},
                                      {{QStringLiteral("ID_PROTESTO"), lote}});
    if (!situacao)
        throw ERecusa(QStringLiteral("Lote de protesto"), QStringLiteral("Lote de protesto não encontrado."));
    // Only the id and the state are filled in, which is enough for the check below.
    TLoteProtesto atual;
    atual.Id = lote;
    atual.Situacao = situacao->at(0).toInt();
    ExigirSituacaoRetornoProtesto(tipo, atual);

    TConsulta confirmar(AliasPadrao);
    // The two dates use COALESCE, so a null parameter keeps the stored date. The other columns are
    // overwritten even with NULL, which removes error codes of an earlier answer. The lot is part
    // of the condition, so a debt now in another lot is not touched.
    confirmar.Preparar(QStringLiteral(
        "UPDATE KOLT_PROTESTO_DIVIDA SET ID_CARTORIO = :ID_CARTORIO, CD_PROTOCOLO_CARTORIO = :CD_PROTOCOLO_CARTORIO, "
        "TP_OCORRENCIA = :TP_OCORRENCIA, DT_OCORRENCIA = :DT_OCORRENCIA, DT_PROTESTO = :DT_PROTESTO, "
        "VL_CUSTAS_PROTESTO = :VL_CUSTAS_PROTESTO, VL_CUSTAS_CARTORIO = :VL_CUSTAS_CARTORIO, "
        "VL_DESPESAS = :VL_DESPESAS, VL_TITULO = :VL_TITULO, VL_SALDO = :VL_SALDO, "
        "VL_DEMAIS_DESPESAS = :VL_DEMAIS_DESPESAS, DT_CONFIRMACAO = COALESCE(:DT_CONFIRMACAO, DT_CONFIRMACAO), "
        "DT_RETORNO = COALESCE(:DT_RETORNO, DT_RETORNO), ID_ERRO_1 = :ID_ERRO_1, ID_ERRO_2 = :ID_ERRO_2, "
        "ID_ERRO_3 = :ID_ERRO_3, ID_ERRO_4 = :ID_ERRO_4, ID_ERRO_5 = :ID_ERRO_5 "
        "WHERE ID_DIVIDA = :ID_DIVIDA AND ID_PROTESTO = :ID_PROTESTO"));

    TExecucaoLote execucao(AliasPadrao, progresso);
    execucao.PararNaPrimeiraRecusa(true);
    const TResultadoLote fim = execucao.Executar(
        static_cast<int>(linhas.size()), QStringLiteral("Confirmando dados do arquivo"),
        [&](int i) { return QString::number(linhas[i].IdDivida); },
        [&](int i) {
            const TLinhaRetornoProtesto &linha = linhas[i];
            // Lines of debts outside the lot or with another notary or protocol are passed over
            // without an error and are not counted.
            if (linha.IdProtesto == 0 || !linha.Preenchida)
                return;
            // A missing notary is stored as 0, which a later return reads as "none stored" and may
            // still fill if the protocol is empty too.
            confirmar.Vincular(QStringLiteral("ID_CARTORIO"), InteiroOuZero(linha.Cartorio));
            confirmar.Vincular(QStringLiteral("CD_PROTOCOLO_CARTORIO"), linha.Protocolo);
            confirmar.Vincular(QStringLiteral("TP_OCORRENCIA"), TextoOuNulo(linha.TpOcorrencia));
            confirmar.Vincular(QStringLiteral("DT_OCORRENCIA"), DataOuNulo(linha.DtOcorrencia));
            confirmar.Vincular(QStringLiteral("DT_PROTESTO"), DataOuNulo(linha.DtProtocolo));
            confirmar.Vincular(QStringLiteral("VL_CUSTAS_PROTESTO"), linha.VlCustasProtesto);
            confirmar.Vincular(QStringLiteral("VL_CUSTAS_CARTORIO"), linha.VlCustasCartorio);
            confirmar.Vincular(QStringLiteral("VL_DESPESAS"), linha.VlDespesas);
            // A confirmation writes NULL to title, balance and further expenses whatever the line
            // holds; only a return sets them.
            confirmar.Vincular(QStringLiteral("VL_TITULO"), retorno ? DoubleOuNulo(linha.VlTitulo) : DoubleOuNulo({}));
            confirmar.Vincular(QStringLiteral("VL_SALDO"), retorno ? DoubleOuNulo(linha.VlSaldo) : DoubleOuNulo({}));
            confirmar.Vincular(QStringLiteral("VL_DEMAIS_DESPESAS"),
                               retorno ? DoubleOuNulo(linha.VlDemaisDespesas) : DoubleOuNulo({}));
            confirmar.Vincular(QStringLiteral("DT_CONFIRMACAO"), DataHoraOuNulo(linha.DtConfirmacao));
            confirmar.Vincular(QStringLiteral("DT_RETORNO"), DataHoraOuNulo(linha.DtRetorno));
            for (int e = 0; e < 5; ++e)
                confirmar.Vincular(QStringLiteral("ID_ERRO_%1").arg(e + 1), InteiroOuNulo(linha.Erros[e].toInt()));
            confirmar.Vincular(QStringLiteral("ID_DIVIDA"), linha.IdDivida);
            confirmar.Vincular(QStringLiteral("ID_PROTESTO"), linha.IdProtesto);
            // Has to run before the debt is moved: afterwards its row no longer belongs to this
            // lot and the condition would not find it.
            confirmar.ExecutarUmaLinha();
            // Occurrence 3 is a withdrawn debt and takes precedence over errors: a line with both
            // goes to the lot of removed debts, not to the error lot. The lot numbers are passed
            // by reference, so the first move creates the lot and later ones reuse it.
            if (linha.TpOcorrencia == QStringLiteral("3"))
                TLotesProtesto::RemoverDivida(linha.IdProtesto, linha.IdDivida, resultado.LoteRemovidos);
            else if (!linha.DsErros.trimmed().isEmpty())
                TLotesProtesto::Inconsistente(linha.IdProtesto, linha.IdDivida, resultado.LoteErro);
            ++resultado.Aplicadas;
        });
    if (fim.Recusados > 0)
        throw ERecusa(resultado.Titulo, execucao.Recusas().constFirst().Motivo);
    if (fim.Interrompido)
        throw EAbortado(QStringLiteral("Aplicação do arquivo interrompida."));
    // Without this refusal a file that matches no debt would still advance the lot and block the
    // right file. Nothing has been committed at this point.
    if (resultado.Aplicadas == 0)
        throw ERecusa(resultado.Titulo, QStringLiteral("Nenhuma dívida do arquivo pertence a este lote: nada foi "
                                                       "aplicado e o lote continua na mesma situação."));
    // The state changes last, once every line has gone through: to 4 after a return, to 3 after a
    // confirmation, which is the state the return will ask for.
    ExecutarSQL(AliasPadrao, QStringLiteral("UPDATE KOLT_PROTESTO SET TP_LOTE = :TP_LOTE WHERE ID_PROTESTO = :ID_PROTESTO"),
                {{QStringLiteral("TP_LOTE"), static_cast<int>(retorno ? loteProtestoProtestado : loteProtestoConfirmado)},
                 {QStringLiteral("ID_PROTESTO"), lote}});
    transacao.Confirmar();
    // The success message is set only after the commit, so it never describes work that was
    // undone.
    resultado.Mensagem = retorno
        ? QStringLiteral("Lote protestado com sucesso. Se haviam erros, um novo lote foi criado.")
        : QStringLiteral("Lote confirmado com sucesso. Se haviam erros, um novo lote foi criado.");
    return resultado;
}
