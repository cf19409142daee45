/*
 * Takes in the file that the court's registry returns for executions already sent to it and
 * records on them the process number, the year and the court. LerArquivo decodes the bytes,
 * retorno_Linhas parses the lines through Interpretar and retorno_AnoEVara, and Importar matches
 * them to executions by protocol number and year. The import writes nothing until the whole file
 * has been read, and its writes share one transaction in which an execution is locked and compared
 * with the copy read earlier. The flag saj picks the layout: with it a court is known by name and
 * must already exist, without it by number and is created when missing. The other methods compare
 * a file with the batch sent, and load and save the courts' addresses.
 */
#include "RetornoForum.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ArquivoForumRJ.h"
#include "ExecucaoLote.h"
#include "FuncoesArquivos.h"
#include "FuncoesDB.h"
#include "FuncoesTexto.h"
#include "LoteExecucao.h"
#include "NumeroCNJ.h"
#include "Parametros.h"
#include "Win1252.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QVariant>

#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// The integer of a text that must be one.
qint64 retorno_Inteiro(const QString &texto, const QString &campo)
{
    // An empty or blank text fails the conversion too, so a missing number is refused instead of
    // being read as 0.
    bool numero = false;
    const qint64 n = texto.trimmed().toLongLong(&numero);
    if (!numero)
        throw EErroConversao(QStringLiteral("%1 não é um número: \"%2\".").arg(campo, texto.trimmed()));
    return n;
}

// Both bounds are included. The check runs on 64 bits before the narrowing, so the cast at the end
// loses nothing as long as the bounds themselves fit in an int; a caller with wider bounds would
// get a wrapped number.
int retorno_NaFaixa(qint64 n, const QString &campo, qint64 minimo, qint64 maximo)
{
    if (n < minimo || n > maximo)
        throw EErroFaixa(
            QStringLiteral("%1 está fora da faixa de %2 a %3: %4.").arg(campo).arg(minimo).arg(maximo).arg(n));
    return int(n);
}

// The upper bound for numbers that have no natural limit of their own: 2147483647, the largest
// value an int parameter of the SQL can carry.
constexpr qint64 retorno_MaiorInteiro = std::numeric_limits<qint32>::max();

// The fields of a line by their number, as a message names them.
QString retorno_NomeCampo(int numero)
{
    // Kept in field order, so field 1 is at index 0. The test below names the count, 9, by hand: a
    // name added here needs it raised, and a name removed would make it read past the end.
    static const char *const nomes[] = {"A referência da dívida ativa", "O protocolo do fórum", "O ano do protocolo",
                                        "O número do processo",         "O número de ordem",    "O nome da vara",
                                        "A data da distribuição",       "A hora da distribuição", "O complemento"};
    return numero >= 1 && numero <= 9 ? QString::fromUtf8(nomes[numero - 1]) : QStringLiteral("O campo %1").arg(numero);
}

// No field may hold a control character (a NUL byte among them): the
// servers would store it, refuse the statement or cut the text there.
void retorno_SemControle(const QStringList &campos)
{
    // The fields are checked as they came, before trimming, since a trim would drop a tab or a
    // line break at the ends unnoticed. The index counts from 0 and the message from 1.
    for (qsizetype i = 0; i < campos.size(); ++i)
        for (const QChar c : campos.at(i))
            if (c.category() == QChar::Other_Control)
                throw EErroConversao(QStringLiteral("%1 tem um caractere de controle (código %2), que o arquivo não "
                                                    "pode trazer.")
                                         .arg(retorno_NomeCampo(int(i + 1)))
                                         .arg(c.unicode()));
}

// The order number is stored in a column of this many characters.
constexpr qsizetype retorno_TamanhoOrdem = 30;

// Fields are numbered from 1. A number past the end gives an empty text, which lets the optional
// last fields be missing; a required number then fails in InteiroNaFaixa.
QString retorno_Campo(const QStringList &campos, int numero)
{
    return numero <= campos.size() ? campos.at(numero - 1) : QString();
}

// An execution as a return line finds it.
struct TExecucaoRetorno
{
    // 0 means that no execution has the protocol; callers test this before they use the rest.
    int Execucao = 0;
    int Lote = 0;
    int Status = 0;
    // PR_EXECUCAO, which the import fills with the order number of field 5. The unified number of
    // field 4 goes to CNJ.
    QString Processo;
    int ProcessoAno = 0;
    QString CNJ;
    int Procurador = 0;
    // 0 when the execution has no batch. Type 1 leads to status 0 after the return, and other
    // types to status 5.
    int TipoLote = 0;
};

// The left join keeps an execution that has no batch, with 0 for the batch and its type.
// retorno_Execucao reads the columns by position, so their order must change in both places. When
// two executions share a protocol and year, the order by makes the lowest ID_EXECUCAO the one
// found.
const QString SQLExecucaoDoProtocolo = QStringLiteral(
    "select e.ID_EXECUCAO, coalesce(e.ID_LOTE, 0), coalesce(e.STATUS, 0), e.PR_EXECUCAO, "
    "coalesce(e.PR_EXECUCAO_ANO, 0), e.PROCESSO_CNJ, coalesce(e.ID_PROCURADOR, 0), coalesce(l.TIPO_LOTE, 0) "
    "from KOLT_EXECUCAO e left join ZEQ_LOTE l on (l.ID_LOTE = e.ID_LOTE) "
    "where e.PT_FORUM = :PT and e.PT_FORUM_ANO = :ANO order by e.ID_EXECUCAO");

// The query must come prepared with SQLExecucaoDoProtocolo; it is passed in so that Importar can
// prepare it once and run it for every line. Only the first row is read.
TExecucaoRetorno retorno_Execucao(TConsulta &consulta, int protocolo, int ano)
{
    consulta.Vincular(QStringLiteral("PT"), protocolo);
    consulta.Vincular(QStringLiteral("ANO"), ano);
    consulta.Executar();
    TExecucaoRetorno execucao;
    if (!consulta.Proximo())
        return execucao;
    execucao.Execucao = consulta.Valor(0).toInt();
    execucao.Lote = consulta.Valor(1).toInt();
    execucao.Status = consulta.Valor(2).toInt();
    execucao.Processo = consulta.Valor(3).toString().trimmed();
    execucao.ProcessoAno = consulta.Valor(4).toInt();
    execucao.CNJ = consulta.Valor(5).toString().trimmed();
    execucao.Procurador = consulta.Valor(6).toInt();
    execucao.TipoLote = consulta.Valor(7).toInt();
    return execucao;
}

// The pieces of a line after each "[" and line break outside quotes, each
// still with its closing "]"; blanks after the last "]" are not a piece
// (blanks after a "[" are: a field cut inside them is still cut). A quote
// without its closing quote (an apostrophe in a name) protects nothing.
QStringList retorno_Pedacos(const QString &texto)
{
    // The text ends at its last "]" when just blanks follow it: "[12][34]  " becomes "[12][34]".
    // In "[12][34  " the last visible character is not "]", so nothing is cut and the piece "34  "
    // reaches Interpretar, which reports field 2 as incomplete.
    QString linha = texto;
    qsizetype tamanho = linha.size();
    while (tamanho > 0 && linha.at(tamanho - 1).isSpace())
        --tamanho;
    if (tamanho > 0 && linha.at(tamanho - 1) == u']')
        linha.truncate(tamanho);
    QStringList pedacos;
    QString pedaco;
    const auto fechar = [&] {
        pedacos.append(pedaco);
        pedaco.clear();
    };
    // For "[12/2020][345]" the pieces are an empty one, "12/2020]" and "345]": a "[" closes the
    // piece before it and is itself dropped, while the "]" stays as proof that the field is whole.
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const QChar c = linha.at(i);
        if (c == u'\'' || c == u'"') {
            // With a closing quote ahead, the whole quoted stretch is copied at once, so a bracket
            // or line break inside it does not split the field. The index moves to the closing
            // quote and the loop steps past it.
            const qsizetype fim = linha.indexOf(c, i + 1);
            if (fim > i) {
                pedaco += linha.mid(i, fim - i + 1);
                i = fim;
                continue;
            }
        }
        if (c == u'[' || c == u'\r' || c == u'\n')
            fechar();
        else
            pedaco += c;
    }
    fechar();
    // The call above adds a piece even for an empty text, so there is one to remove here.
    pedacos.removeFirst();   // what stands before the first "["
    // Empty pieces come from a line break beside a bracket or from "[[". An empty field "[]" is
    // the piece "]", which is kept, so the numbers of the fields after it do not shift.
    pedacos.removeAll(QString());
    return pedacos;
}

// A line of the file as the import writes it.
struct TLinhaArquivo
{
    int Numero = 0;   // in the file, from 1
    QString Texto;
    // Interpretar fills it from the text alone; its IDExecucao and IDLote are set later, when
    // Importar looks the protocol up.
    TInfoArquivoRetorno Info;
    int Ano = 0;          // the process year written
    int NumeroVara = 0;   // the court's number (layout "Estadual")
};

// The process year and the court number of a line: from the parsed fields
// in the layout of 185 characters, from fixed positions in the older one.
void retorno_AnoEVara(TLinhaArquivo &linha, bool leiaute185, bool saj)
{
    if (leiaute185) {
        // RetornaNumeroProcesso accepts year 0; this layout stores the year, so 0 is refused here.
        linha.Ano = retorno_NaFaixa(linha.Info.NrProcesso.AnoProcesso, QStringLiteral("O ano do processo"), 1, 9999);
        linha.NumeroVara = linha.Info.NrOrdem.NrVara;
    } else {
        // The shortest line that holds what is read below: the year ends at position 49 and the
        // court at position 53. A shorter line would give mid() a cut number that could still pass
        // as valid.
        const int minimo = saj ? 49 : 53;
        if (linha.Texto.size() < minimo)
            throw EErroConversao(QStringLiteral("A linha tem %1 caracteres; este leiaute lê o ano do processo nas "
                                                "posições 46 a 49%2.")
                                     .arg(linha.Texto.size())
                                     .arg(saj ? QString() : QStringLiteral(" e a vara nas posições 52 e 53")));
        // mid() counts from 0, so 45 with length 4 is positions 46 to 49, and 51 with length 2 is
        // positions 52 and 53.
        linha.Ano = TRetornoForum::InteiroNaFaixa(linha.Texto.mid(45, 4), QStringLiteral("O ano do processo"), 1, 9999);
        if (!saj)
            linha.NumeroVara = TRetornoForum::InteiroNaFaixa(linha.Texto.mid(51, 2), QStringLiteral("O número da vara"),
                                                             1, retorno_MaiorInteiro);
    }
    // Interpretar lets court 0 through. This refuses it in the 185-character layout while the file
    // is still being read, before ProcVara would fail on it in the middle of the writes.
    if (!saj)
        retorno_NaFaixa(linha.NumeroVara, QStringLiteral("O número da vara"), 1, retorno_MaiorInteiro);
}

// Every line of the file that is not blank, read whole before anything is
// written: the first line that cannot be read refuses the file, named by
// its line number. The first line's length tells the layout.
QList<TLinhaArquivo> retorno_Linhas(const QString &arquivo, bool saj)
{
    // Lines end with CR LF, LF or a bare CR.
    const QStringList textos =
        TRetornoForum::LerArquivo(arquivo).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    QList<TLinhaArquivo> linhas;
    // Negative until the first line that is not blank. That line decides the layout for the whole
    // file: a later line of another length is still read by the same rule.
    qsizetype tamanho = -1;
    for (qsizetype i = 0; i < textos.size(); ++i) {
        TLinhaArquivo linha;
        // Blank lines are counted although they are skipped, and CR LF is one break because it
        // comes first in the pattern, so the number in a message is the one a text editor shows.
        linha.Numero = int(i + 1);
        linha.Texto = textos.at(i);
        if (linha.Texto.trimmed().isEmpty())
            continue;
        if (tamanho < 0)
            tamanho = linha.Texto.size();
        // The parsing methods do not know which line they read; the message gets its line number
        // here.
        try {
            linha.Info = TRetornoForum::Interpretar(linha.Texto, saj);
            retorno_AnoEVara(linha, tamanho == 185, saj);
        } catch (const EKoltErro &erro) {
            throw EErroConversao(QStringLiteral("Linha %1: %2").arg(linha.Numero).arg(erro.Mensagem()));
        }
        linhas.append(linha);
    }
    return linhas;
}

// The execution's numbers as the line writes them.
bool retorno_MesmosNumeros(const TExecucaoRetorno &execucao, const QString &processo, int ano, const QString &cnj)
{
    // The line's number goes through Digitos because retorno_Gravar stores it that way; compared
    // as written, with its dots and dash, it would differ from its own stored form.
    return execucao.Processo == processo.trimmed() && execucao.ProcessoAno == ano && execucao.CNJ == Digitos(cnj);
}

// The execution's numbers, court, registry and date, its status out of
// "Em Ajuizamento", its debts in execution (the attorney's link is the
// caller's).
void retorno_Gravar(const TExecucaoRetorno &execucao, int ano, int vara, const QString &retorno,
                    const QString &processoCNJ, int cartorio)
{
    // The case moves the status only from 2, so importing the same return again leaves a later
    // status alone. The new status is 0 for batch type 1 and 5 otherwise. The current time is SQL
    // text of the connection's dialect, which is why it is put in by arg() and not bound. No
    // transaction is opened here: the two updates stand together only inside one held by the
    // caller, as in Importar.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set DT_RETORNO_FORUM = %1, PR_EXECUCAO = :RETORNO, "
                               "PR_EXECUCAO_ANO = :ANO, "
                               "STATUS = (case when (STATUS = 2) then cast(:STATUS as integer) else STATUS end), "
                               "ID_VARA = :VARA, ID_CARTORIO = :CARTORIO, PROCESSO_CNJ = :CNJ "
                               "where ID_EXECUCAO = :E")
                    .arg(TDialeto::DaConexao(AliasPadrao).Agora()),
                {{QStringLiteral("RETORNO"), retorno},
                 {QStringLiteral("ANO"), ano},
                 {QStringLiteral("STATUS"), execucao.TipoLote == 1 ? 0 : 5},
                 {QStringLiteral("VARA"), vara},
                 {QStringLiteral("CARTORIO"), cartorio},
                 {QStringLiteral("CNJ"), Digitos(processoCNJ).left(25)},
                 {QStringLiteral("E"), execucao.Execucao}});
    // Chosen by execution and not by batch, so every debt that points to the execution is marked.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D016 = 'S' where ID_EXECUCAO = :ID_EXECUCAO"),
                {{QStringLiteral("ID_EXECUCAO"), execucao.Execucao}});
}

// The length of the UTF-8 sequence at i (2 to 4), or 0 when none starts there.
int retorno_SequenciaUtf8(const QByteArray &bytes, qsizetype i)
{
    // Past the end it gives 0, which is not a continuation byte, so a sequence cut by the end of
    // the file counts as none.
    const auto byte = [&](qsizetype k) { return k < bytes.size() ? quint8(bytes.at(k)) : quint8(0); };
    const quint8 b = byte(i);
    // The first byte gives the length. C0, C1 and anything above F4 start no valid sequence and
    // give 0. Example: C3 A3 gives 2; E3 6F, which is "ão" in Windows-1252, announces 3 bytes, but
    // 6F is not a continuation byte, so the result is 0.
    const int tamanho = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    for (int k = 1; k < tamanho; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    return tamanho;
}

// Where the first byte stands that no UTF-8 sequence explains; -1 when none.
qsizetype retorno_ByteNaoUtf8(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size();) {
        if (quint8(bytes.at(i)) < 0x80) {
            ++i;
            continue;
        }
        const int tamanho = retorno_SequenciaUtf8(bytes, i);
        if (tamanho == 0)
            return i;
        // The whole sequence is stepped over; its continuation bytes, judged alone, would be taken
        // for stray ones.
        i += tamanho;
    }
    return -1;
}

// Whether a multi-byte UTF-8 sequence stands anywhere in the bytes.
bool retorno_TemUtf8(const QByteArray &bytes)
{
    // Going byte by byte is enough here: a continuation byte (80 to BF) starts no sequence, so it
    // cannot give a false match.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (quint8(bytes.at(i)) >= 0x80 && retorno_SequenciaUtf8(bytes, i) > 0)
            return true;
    return false;
}

QString retorno_Traco()
{
    return QString(171, QLatin1Char('-'));
}

// The block of an execution in the comparison log.
void retorno_BlocoLog(QStringList &log, int execucao, const QString &situacao, int protocolo, int ano)
{
    log << retorno_Traco() << QStringLiteral("Situação : ") + situacao
        << QStringLiteral("ID_Execução : %1 Protocolo : %2 Ano do Protocolo : %3").arg(execucao).arg(protocolo).arg(ano);
    TConsulta consulta(AliasPadrao);
    // The inner joins keep the debts that are both in the execution's batch and tied to the
    // execution itself. The debtor and the tax are left joins, so a debt without them is still
    // listed, with those texts empty.
    consulta.Preparar(QStringLiteral(
        "select e.PR_EXECUCAO, e.PR_EXECUCAO_ANO, b.D017, p.NOME_RAZAO, b.D045, b.D004, t.DESCRICAO, b.D010 "
        "from KOLT_EXECUCAO e join ZEQ_LOTE_INSCRICOES a on (a.ID_LOTE = e.ID_LOTE) "
        "join KOLT_LDIVIDA b on (b.D000 = a.ID_DIVIDA and b.ID_EXECUCAO = e.ID_EXECUCAO) "
        "left join ROJ_PESSOA p on (p.ID_PESSOA = b.D067) left join ZEQ_TRIBUTOS t on (t.TRIBUTO = b.D020 and t.MODULO = b.D001) "
        "where e.ID_EXECUCAO = :E order by b.D000"));
    consulta.Vincular(QStringLiteral("E"), execucao);
    consulta.Executar();
    // The process line is written once, ahead of the first debt. With no debt found, the line
    // after the loop writes it without numbers, so the block keeps its shape.
    bool cabecalho = false;
    while (consulta.Proximo()) {
        if (!cabecalho)
            log << QStringLiteral("Processo de Execução : %1 Ano do Processo : %2")
                       .arg(consulta.Valor(0).toString().trimmed(), consulta.Valor(1).toString());
        cabecalho = true;
        log << QStringLiteral("  Inscrição : %1 Devedor : %2").arg(consulta.Valor(2).toString(), consulta.Valor(3).toString())
            << QStringLiteral("  Ano da Base : %1 Ano de Cobrança : %2")
                   .arg(consulta.Valor(4).toString().trimmed(), consulta.Valor(5).toString().trimmed())
            << QStringLiteral("  Tributo : %1 - Valor R$: %2")
                   .arg(consulta.Valor(6).toString().trimmed(), ValorEmTexto(consulta.Valor(7).toDouble()))
            << QString();
    }
    if (!cabecalho)
        log << QStringLiteral("Processo de Execução :  Ano do Processo : ");
}

// Uses the same joins as retorno_BlocoLog: false means that the execution's block in the log would
// have no debts either. The id 0 of a line whose protocol was not found also ends here.
bool retorno_TemDividaNoLote(int execucao)
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(1) from KOLT_EXECUCAO e join ZEQ_LOTE_INSCRICOES a "
                                        "on (a.ID_LOTE = e.ID_LOTE) join KOLT_LDIVIDA b on (b.D000 = a.ID_DIVIDA "
                                        "and b.ID_EXECUCAO = e.ID_EXECUCAO) where e.ID_EXECUCAO = :E"),
                         {{QStringLiteral("E"), execucao}})
               .toInt()
           > 0;
}

} // namespace

// Cuts the last character of each piece without looking at it. Interpretar checks beforehand that
// it is the "]"; on a line that was not checked, an open last field would lose a character of its
// own.
QStringList TRetornoForum::Campos(const QString &linha)
{
    QStringList campos;
    for (const QString &pedaco : retorno_Pedacos(linha))
        campos.append(pedaco.chopped(1));
    return campos;
}

// The text is read as 64 bits first, so 3000000000 against a maximum of 2147483647 is reported as
// out of range instead of wrapping to a negative number.
int TRetornoForum::InteiroNaFaixa(const QString &texto, const QString &campo, qint64 minimo, qint64 maximo)
{
    return retorno_NaFaixa(retorno_Inteiro(texto, campo), campo, minimo, maximo);
}

// Tries UTF-8 first because Windows-1252 text with accents rarely forms valid UTF-8, while the
// reverse reading would seldom fail and would garble the accents. A file of plain ASCII reads the
// same both ways and returns at the first test.
QString TRetornoForum::LerArquivo(const QString &arquivo)
{
    QByteArray bytes =
        LerArquivoExterno(arquivo, TamanhoMaximoArquivo, QStringLiteral("arquivos de retorno do fórum"));
    // The mark must go before the tests below: its three bytes are a valid UTF-8 sequence, and a
    // Windows-1252 file that began with them would be refused as mixed.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError() && !texto.isEmpty())
        return texto;
    // Not wholly UTF-8: Windows-1252, unless the file also holds characters
    // written in UTF-8 (a file of two encodings, whose text neither reads).
    const qsizetype estranho = retorno_ByteNaoUtf8(bytes);
    // Both conditions are needed. Stray bytes alone mean Windows-1252; stray bytes beside real
    // sequences mean two encodings. The line in the message is the number of line feeds before the
    // stray byte, plus 1.
    if (estranho >= 0 && retorno_TemUtf8(bytes))
        throw EErroConversao(QStringLiteral("O arquivo mistura codificações: tem caracteres em UTF-8 e, na linha %1, "
                                            "o byte 0x%2, que não é UTF-8. Grave o arquivo inteiro numa só "
                                            "codificação (UTF-8 ou Windows-1252).")
                                 .arg(bytes.left(estranho).count('\n') + 1)
                                 .arg(QString::number(quint8(bytes.at(estranho)), 16).toUpper()));
    return DeWin1252(bytes);
}

// "000123" gives 123, and "000" or an empty text gives 0, where retorno_Inteiro alone would refuse
// the empty one. Anything else that is not a number, such as "00A1", is still refused.
qint64 TRetornoForum::RemoveZero(const QString &constante)
{
    int i = 0;
    while (i < constante.size() && constante.at(i) == QLatin1Char('0'))
        ++i;
    const QString resto = constante.mid(i);
    return resto.isEmpty() ? 0 : retorno_Inteiro(resto, QStringLiteral("A referência da dívida ativa"));
}

// Reads two forms into the same fields. The unified one, "0001234-56.2020.8.19.0001", is put in
// the order of the other, city.forum.year.number-digit, and gives city 1, forum "8", year 2020,
// number "0001234" and check digit 56. Its fourth part, "19", is not kept.
TNumeroProcessoRetorno TRetornoForum::RetornaNumeroProcesso(const QString &numero)
{
    QStringList partes = numero.trimmed().split(QLatin1Char('.'));
    // The place of the "-" tells the forms apart: in the first part for the unified number, in the
    // fourth for the other.
    if (!partes.isEmpty() && partes.first().contains(QLatin1Char('-'))) {
        if (partes.size() < 5)
            throw EErroConversao(QStringLiteral("O número do processo \"%1\" está incompleto.").arg(numero.trimmed()));
        partes = {partes.at(4), partes.at(2), partes.at(1), partes.at(0)};
    }
    if (partes.size() < 4)
        throw EErroConversao(QStringLiteral("O número do processo \"%1\" está incompleto.").arg(numero.trimmed()));
    const QString campo = QStringLiteral("O número do processo \"%1\"").arg(numero.trimmed());
    TNumeroProcessoRetorno processo;
    processo.CodigoCidade = InteiroNaFaixa(partes.at(0), campo, 0, retorno_MaiorInteiro);
    processo.CodigoForum = partes.at(1);
    processo.AnoProcesso = InteiroNaFaixa(partes.at(2), campo, 0, 9999);
    // Kept as text, so its leading zeros stay.
    processo.NrProcesso = partes.at(3).section(QLatin1Char('-'), 0, 0);
    // Without a "-" the section is empty and InteiroNaFaixa refuses the number.
    processo.DigitoControle = InteiroNaFaixa(partes.at(3).section(QLatin1Char('-'), 1, 1), campo, 0, 99);
    return processo;
}

// Works on the text alone, with no query, so a whole file can be checked before the database is
// touched. It throws at the first field that cannot be read.
TInfoArquivoRetorno TRetornoForum::Interpretar(const QString &linha, bool saj)
{
    const QStringList pedacos = retorno_Pedacos(linha);
    // Must come before Campos, which drops the last character of each piece unseen.
    for (qsizetype i = 0; i < pedacos.size(); ++i)
        if (!pedacos.at(i).endsWith(QLatin1Char(']')))
            throw EErroConversao(
                QStringLiteral("O campo %1 está incompleto: falta o \"]\" que o fecha.").arg(i + 1));
    // The court's name in field 6 is what identifies the court when saj is set; in the other
    // layout its number is inside field 5. The fields after these may be missing and are then
    // empty.
    const qsizetype minimo = saj ? 6 : 5;
    if (pedacos.size() < minimo)
        throw EErroConversao(QStringLiteral("A linha tem %1 campo(s) entre colchetes; este leiaute lê %2.")
                                 .arg(pedacos.size())
                                 .arg(minimo));
    const QStringList campos = Campos(linha);
    retorno_SemControle(campos);
    TInfoArquivoRetorno info;
    // "000123/2020" gives 123; what follows the "/" is ignored.
    const QString referencia = retorno_Campo(campos, 1).trimmed();
    info.DividaAtivaReferencia = RemoveZero(referencia.section(QLatin1Char('/'), 0, 0));
    info.NrProtocoloForum =
        InteiroNaFaixa(retorno_Campo(campos, 2), QStringLiteral("O protocolo do fórum"), 1, retorno_MaiorInteiro);
    info.AnoProtocoloForum = InteiroNaFaixa(retorno_Campo(campos, 3), QStringLiteral("O ano do protocolo"), 1, 9999);
    info.ProcessoCNJ = retorno_Campo(campos, 4).trimmed();
    // 25 is the full length of the unified format with its punctuation, and also the cut that
    // retorno_Gravar makes. Refusing here means that the cut takes nothing from an imported
    // number.
    if (info.ProcessoCNJ.size() > 25)
        throw EErroConversao(
            QStringLiteral("O número do processo \"%1\" tem mais de 25 caracteres.").arg(info.ProcessoCNJ));
    // A unified number (its first part holds the "-" of its check digits)
    // is stored only when its check digits match.
    if (info.ProcessoCNJ.section(QLatin1Char('.'), 0, 0).contains(QLatin1Char('-'))
        && !NumeroCNJValido(info.ProcessoCNJ))
        throw EErroConversao(QStringLiteral("O número de processo CNJ \"%1\" não é válido: são 20 algarismos no "
                                            "formato NNNNNNN-DD.AAAA.J.TR.OOOO, com dígitos verificadores DD que "
                                            "conferem.")
                                 .arg(info.ProcessoCNJ));
    // Comes after the check digits are tested, so a mistyped unified number gets the message that
    // explains its format and not one about a single part.
    info.NrProcesso = RetornaNumeroProcesso(info.ProcessoCNJ);
    const QString ordem = retorno_Campo(campos, 5);
    // With saj, "1234/2020" gives order "1234" and year 2020, and a missing "/" is refused because
    // the year is empty. Otherwise "1.12.2020.000345" gives competence "1", court 12, year 2020
    // and order "000345".
    if (saj) {
        info.NrOrdem.NrOrdem = ordem.section(QLatin1Char('/'), 0, 0);
        info.NrOrdem.AnoProcesso =
            InteiroNaFaixa(ordem.section(QLatin1Char('/'), 1, 1), QStringLiteral("O ano do número de ordem"), 0, 9999);
    } else {
        const QStringList partes = ordem.split(QLatin1Char('.'));
        if (partes.size() < 4)
            throw EErroConversao(QStringLiteral("O número de ordem \"%1\" está incompleto.").arg(ordem.trimmed()));
        info.NrOrdem.CodigoCompetencia = partes.at(0);
        info.NrOrdem.NrVara =
            InteiroNaFaixa(partes.at(1), QStringLiteral("O número da vara"), 0, retorno_MaiorInteiro);
        info.NrOrdem.AnoProcesso = InteiroNaFaixa(partes.at(2), QStringLiteral("O ano do número de ordem"), 0, 9999);
        info.NrOrdem.NrOrdem = partes.at(3);
    }
    // Refused and not cut, because the order number is stored as the execution's process and a
    // shortened one would name another process. The descriptive fields below are simply cut.
    if (info.NrOrdem.NrOrdem.size() > retorno_TamanhoOrdem)
        throw EErroConversao(QStringLiteral("O número de ordem \"%1...\" tem mais de %2 caracteres.")
                                 .arg(info.NrOrdem.NrOrdem.left(retorno_TamanhoOrdem))
                                 .arg(retorno_TamanhoOrdem));
    info.NomeVara = retorno_Campo(campos, 6).left(60);
    info.DataDistribuicao = retorno_Campo(campos, 7).left(10);
    info.HoraDistribuicao = retorno_Campo(campos, 8).left(5);
    info.Filler = retorno_Campo(campos, 9).left(20);
    return info;
}

// Interpretar plus one lookup in the database. An unknown protocol is no error: both ids come back
// as 0.
TInfoArquivoRetorno TRetornoForum::LerLinhaArquivoRetorno(const QString &linha, bool saj)
{
    TInfoArquivoRetorno info = Interpretar(linha, saj);
    std::tie(info.IDExecucao, info.IDLote) = GetInfoExecucao(info.NrProtocoloForum, info.AnoProtocoloForum);
    return info;
}

// The first number is the execution and the second its batch. {0, 0} means the protocol is
// unknown; an execution without a batch gives its id and 0.
std::pair<int, int> TRetornoForum::GetInfoExecucao(int protocolo, int ano)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SQLExecucaoDoProtocolo);
    const TExecucaoRetorno execucao = retorno_Execucao(consulta, protocolo, ano);
    return {execucao.Execucao, execucao.Lote};
}

// Finds the court by its number, or creates it. Since it may insert, Importar calls it inside its
// transaction, so that an import undone leaves no new court behind.
int TRetornoForum::ProcVara(int numero)
{
    // Never a court numbered zero or below, whatever a file says.
    retorno_NaFaixa(numero, QStringLiteral("O número da vara"), 1, retorno_MaiorInteiro);
    const QVariant vara = ValorUnicoSQL(AliasPadrao,
                                        QStringLiteral("select min(ID_VARA) from KOLT_VARAS where NR_VARA = :N"),
                                        {{QStringLiteral("N"), numero}});
    // min() answers with one row even when no court matches, so a null value is what tells that
    // there is none. With a repeated number the lowest id is taken.
    if (!vara.isNull())
        return vara.toInt();
    // A new court gets the lowest municipality code, or null when that table is empty, and the
    // address -1. These can be changed later through SalvarVaras.
    const QVariant municipio = ValorUnicoSQL(AliasPadrao,
                                             QStringLiteral("select min(CODIGO_MUNICIPIO) from UVE_MUNICIPIOS"), {});
    const int nova = int(getGeneratorValor(QStringLiteral("KOLT_VARAS_GN"), 1));
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_VARAS (ID_VARA, ID_ENDERECO, ID_MUNICIPIO, NR_VARA) "
                               "values (:ID, -1, :MUNICIPIO, :N)"),
                {{QStringLiteral("ID"), nova},
                 {QStringLiteral("MUNICIPIO"), municipio.isNull() ? QVariant(QMetaType(QMetaType::QString))
                                                                  : QVariant(municipio.toString())},
                 {QStringLiteral("N"), numero}});
    return nova;
}

// The name must match exactly, case included. Importar takes the -1 as an unknown court and
// refuses the file.
int TRetornoForum::ProcVara(const QString &nome, const QHash<QString, int> &varas)
{
    return varas.value(nome, -1);
}

// Courts without a name are left out. When two have the same name the lowest ID_VARA stays, since
// the rows come in id order and a name already present is not replaced.
QHash<QString, int> TRetornoForum::ListaVaras()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_VARA, DS_VARA from KOLT_VARAS order by ID_VARA"));
    consulta.Executar();
    QHash<QString, int> varas;
    while (consulta.Proximo())
        if (!consulta.Valor(1).isNull() && !varas.contains(consulta.Valor(1).toString()))
            varas.insert(consulta.Valor(1).toString(), consulta.Valor(0).toInt());
    return varas;
}

// Counts first so that a pair is not inserted twice. An existing link is left as it is, whatever
// its ST_PROCURADOR_VARA; a new one starts with 1.
void TRetornoForum::LigaProcVara(int procurador, int vara)
{
    const int ligacoes = ValorUnicoSQL(AliasPadrao,
                                       QStringLiteral("select count(1) from KOLT_PROCURADORES_VARAS "
                                                      "where ID_PROCURADOR = :P and ID_VARA = :V"),
                                       {{QStringLiteral("P"), procurador}, {QStringLiteral("V"), vara}})
                             .toInt();
    if (ligacoes == 0)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PROCURADORES_VARAS (ID_PROCURADOR, ID_VARA, ST_PROCURADOR_VARA) "
                                   "values (:P, :V, 1)"),
                    {{QStringLiteral("P"), procurador}, {QStringLiteral("V"), vara}});
}

// An execution without an attorney gives 0, which GravaRetorno takes as nobody to link.
int TRetornoForum::getIDProcurador(int execucao)
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select coalesce(ID_PROCURADOR, 0) from KOLT_EXECUCAO where ID_EXECUCAO = :E"),
                         {{QStringLiteral("E"), execucao}})
        .toInt();
}

// An inner join, unlike the one in SQLExecucaoDoProtocolo: an execution without a batch yields no
// row.
int TRetornoForum::TipoLote(int execucao)
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select coalesce(l.TIPO_LOTE, 0) from KOLT_EXECUCAO e "
                                        "join ZEQ_LOTE l on (l.ID_LOTE = e.ID_LOTE) where e.ID_EXECUCAO = :E"),
                         {{QStringLiteral("E"), execucao}})
        .toInt();
}

// Looks up the attorney and the batch type, makes the link to the court and writes. It neither
// locks the execution nor checks whether it already has other numbers, as Importar does, and it
// opens no transaction for its several statements.
void TRetornoForum::GravaRetorno(int ano, int execucao, int vara, const QString &retorno, const QString &processoCNJ,
                                 int cartorio)
{
    TExecucaoRetorno dados;
    dados.Execucao = execucao;
    dados.Procurador = getIDProcurador(execucao);
    dados.TipoLote = TipoLote(execucao);
    if (dados.Procurador > 0)
        LigaProcVara(dados.Procurador, vara);
    retorno_Gravar(dados, ano, vara, retorno, processoCNJ, cartorio);
}

// For a caller that already has the batch type. It makes no link between attorney and court.
void TRetornoForum::GravaRetornoExecucao(int ano, int execucao, int tipoLote, int vara, const QString &retorno,
                                         const QString &processoCNJ, int cartorio)
{
    TExecucaoRetorno dados;
    dados.Execucao = execucao;
    dados.TipoLote = tipoLote;
    retorno_Gravar(dados, ano, vara, retorno, processoCNJ, cartorio);
}

// Returns how many executions the batch has and fills the log. Example: the batch holds 10, 11 and
// 12 and the file 10 and 13. With comparar 2 the log has a block for 10 and one for 13, then 11
// and 12 as missing from the file; with another value it has just 11 and 12. The result is 3
// either way.
int TRetornoForum::ComparaLoteEnvioComRetorno(int lote, const QList<TInfoArquivoRetorno> &linhas, int comparar,
                                              QStringList &log)
{
    log.clear();
    // Importar passes 0 when no line of the file led to a batch.
    if (lote == 0) {
        log << retorno_Traco() << QStringLiteral("Lote de Envio não Encontrado");
        return 0;
    }
    QList<int> doLote = InteirosSQL(AliasPadrao,
                                    QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO where ID_LOTE = :LOTE "
                                                   "order by ID_EXECUCAO"),
                                    {{QStringLiteral("LOTE"), lote}});
    // Taken now, because the loop below removes from doLote the executions it finds.
    const int total = int(doLote.size());
    // Filled in every mode. When comparar is not 2 nothing is removed from doLote, and this set is
    // what keeps the executions present in the file out of the last loop.
    QSet<int> doArquivo;
    for (const TInfoArquivoRetorno &linha : linhas) {
        doArquivo.insert(linha.IDExecucao);
        if (comparar != 2)
            continue;
        QString situacao;
        if (doLote.removeOne(linha.IDExecucao))
            situacao = QStringLiteral("Situação: OK");
        else if (!retorno_TemDividaNoLote(linha.IDExecucao))
            situacao = QStringLiteral("Situação: ID. Execução não encontrado na base de dados");
        else
            situacao = QStringLiteral("Situação: ID. Execução não encontrado no lote de envio");
        retorno_BlocoLog(log, linha.IDExecucao, situacao, linha.NrProtocoloForum, linha.AnoProtocoloForum);
    }
    // No line of the file names these executions, so their blocks carry 0 for the protocol and its
    // year.
    for (const int execucao : std::as_const(doLote))
        if (!doArquivo.contains(execucao))
            retorno_BlocoLog(log, execucao,
                             QStringLiteral("Situação: ID. Execução do lote de envio(%1) não encontrado no Arquivo "
                                            "de Retorno do Fórum")
                                 .arg(lote),
                             0, 0);
    return total;
}

TResultadoRetorno TRetornoForum::Importar(const QString &arquivo, IControleProgresso *progresso)
{
    // The right is checked before the file is opened or a table read.
    TArquivoForumRJ::ConferirDireito();
    const TParametrosLoteExecucao parametros = TParametrosLoteExecucao::Ler();
    const bool saj = parametros.PadraoRetornoForum > 0;
    const int comparar = parametros.ComparaRetornoForum;
    TResultadoRetorno resultado;
    QList<TLinhaArquivo> linhas;
    // The whole file is parsed here. One unreadable line refuses the import while there is still
    // nothing to undo.
    try {
        linhas = retorno_Linhas(arquivo, saj);
    } catch (const EKoltErro &erro) {
        throw ERecusa(QStringLiteral("Atenção!!!"), Falha + QStringLiteral("\n\n") + erro.Mensagem());
    }
    resultado.TotalArquivo = int(linhas.size());

    const QHash<QString, int> varas = ListaVaras();
    // All unknown courts are gathered, each once, so the user can register them in one go. In the
    // other layout there is nothing to check, because ProcVara creates a missing court.
    if (saj) {
        QStringList desconhecidas;
        for (const TLinhaArquivo &linha : std::as_const(linhas)) {
            const QString nome = linha.Info.NomeVara.trimmed();
            if (ProcVara(nome, varas) < 0 && !desconhecidas.contains(nome))
                desconhecidas << nome;
        }
        if (!desconhecidas.isEmpty())
            throw ERecusa(QStringLiteral("Atenção"),
                          QStringLiteral("Existe(m) vara(s) no arquivos não cadastrada(s) no sistema: \r\n")
                              + desconhecidas.join(QStringLiteral("\r\n"))
                              + QStringLiteral("\r\nPara importar o arquivo será necessário efetuar o cadastro das mesmas"));
    }
    // The executions of the lines as they stand before the import: each is
    // locked and read again before it is written, and one another station
    // changed meanwhile is refused rather than overwritten.
    QHash<int, TExecucaoRetorno> lidas;
    {
        // The inner block ends this query before the transaction below begins.
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(SQLExecucaoDoProtocolo);
        for (TLinhaArquivo &linha : linhas) {
            const TExecucaoRetorno execucao =
                retorno_Execucao(consulta, linha.Info.NrProtocoloForum, linha.Info.AnoProtocoloForum);
            linha.Info.IDExecucao = execucao.Execucao;
            linha.Info.IDLote = execucao.Lote;
            // Lines with an unknown protocol keep IDExecucao 0 and are passed over later. Two
            // lines of the same execution share a single entry here.
            if (execucao.Execucao > 0)
                lidas.insert(execucao.Execucao, execucao);
        }
    }
    // 1 turns the comparison off. Any other value compares, and 2 gives the full log.
    if (comparar != 1) {
        int lote = 0;
        QList<TInfoArquivoRetorno> infos;
        for (const TLinhaArquivo &linha : std::as_const(linhas)) {
            // The last line that has a batch decides which batch the file is compared with.
            if (linha.Info.IDLote > 0)
                lote = linha.Info.IDLote;
            infos.append(linha.Info);
        }
        ComparaLoteEnvioComRetorno(lote, infos, comparar, resultado.Log);
    }

    try {
        TTransacao unidade(AliasPadrao);
        TAuditoriaSemPontoSalvamento auditoria;
        // Court number to ID_VARA, so that ProcVara queries, and perhaps inserts, once per number
        // and not once per line.
        QHash<int, int> varasPorNumero;
        QSet<std::pair<int, int>> ligados;   // attorney and court linked in this import
        TExecucaoLote execucao(AliasPadrao, progresso);
        execucao.JuntarUnidadesDosItens(true);
        // A failure undoes the whole import, so the lines go in chunks
        // without a savepoint each; an execution changed meanwhile is
        // refused alone, before anything of its line is written.
        execucao.ConfirmarACada(500);
        // Keeps the message of the line that failed, since the EAbortado thrown in its place
        // carries a general text. It is thrown again once Executar returns.
        std::optional<QString> falha;
        execucao.Executar(
            int(linhas.size()), QStringLiteral("Importando arquivo de retorno"),
            [&](int i) { return QStringLiteral("Linha %1").arg(linhas.at(i).Numero); },
            [&](int i) {
                try {
                    TLinhaArquivo &linha = linhas[i];
                    // The line still counts in TotalArquivo but not in Processadas.
                    if (linha.Info.IDExecucao <= 0)
                        return;
                    // Read from lidas at this moment and not kept from the first reading, because
                    // an earlier line of the same execution may have updated the entry.
                    const TExecucaoRetorno lida = lidas.value(linha.Info.IDExecucao);
                    // The values come back in the order of this list and are read below by index,
                    // 0 to 7; a column put in the middle shifts them all.
                    const std::optional<QVariantList> travada =
                        TravarLinha(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"),
                                    {QStringLiteral("PT_FORUM"), QStringLiteral("PT_FORUM_ANO"), QStringLiteral("STATUS"),
                                     QStringLiteral("PR_EXECUCAO"), QStringLiteral("PR_EXECUCAO_ANO"),
                                     QStringLiteral("PROCESSO_CNJ"), QStringLiteral("ID_LOTE"),
                                     QStringLiteral("ID_PROCURADOR")},
                                    {{QStringLiteral("ID_EXECUCAO"), lida.Execucao}});
                    if (!travada) {
                        execucao.RecusarAntesDeEscrever(
                            QStringLiteral("A execução %1 foi excluída por outra estação durante a importação.")
                                .arg(lida.Execucao));
                        return;
                    }
                    // Starts as a copy because the batch type is not among the locked columns and
                    // is still needed for the new status.
                    TExecucaoRetorno dados = lida;
                    dados.Status = travada->at(2).toInt();
                    dados.Processo = travada->at(3).toString().trimmed();
                    dados.ProcessoAno = travada->at(4).toInt();
                    dados.CNJ = travada->at(5).toString().trimmed();
                    dados.Lote = travada->at(6).toInt();
                    dados.Procurador = travada->at(7).toInt();
                    QStringList mudancas;
                    // Compared with the line and not with lida, which does not hold the protocol:
                    // it was the search key. A change means that the execution no longer belongs
                    // to this line.
                    if (travada->at(0).toInt() != linha.Info.NrProtocoloForum
                        || travada->at(1).toInt() != linha.Info.AnoProtocoloForum)
                        mudancas << QStringLiteral("o protocolo do fórum");
                    if (dados.Status != lida.Status)
                        mudancas << QStringLiteral("a situação (%1 para %2)").arg(lida.Status).arg(dados.Status);
                    if (dados.Processo != lida.Processo || dados.ProcessoAno != lida.ProcessoAno || dados.CNJ != lida.CNJ)
                        mudancas << QStringLiteral("o processo (agora %1/%2)").arg(dados.Processo).arg(dados.ProcessoAno);
                    if (dados.Lote != lida.Lote)
                        mudancas << QStringLiteral("o lote");
                    if (dados.Procurador != lida.Procurador)
                        mudancas << QStringLiteral("o procurador");
                    // All differences are named in one refusal. RecusarAntesDeEscrever needs this
                    // to come before any write of the line, so the court and the attorney's link
                    // are dealt with further down.
                    if (!mudancas.isEmpty()) {
                        execucao.RecusarAntesDeEscrever(
                            QStringLiteral("A execução %1 foi alterada por outra estação durante a importação (%2) e "
                                           "não foi gravada.")
                                .arg(dados.Execucao)
                                .arg(mudancas.join(QStringLiteral(", "))));
                        return;
                    }
                    // An execution in status 2 takes whatever numbers come. In another status only
                    // the same numbers pass, so a return may be imported twice: with 123/2020
                    // stored, a line with 123/2020 and the same CNJ is written again, while
                    // 124/2020 is only noted in the log and not counted as a refusal.
                    if (dados.Status != 2
                        && !retorno_MesmosNumeros(dados, linha.Info.NrOrdem.NrOrdem, linha.Ano, linha.Info.ProcessoCNJ)) {
                        resultado.Log << QStringLiteral("Linha %1 não gravada: a execução %2 já tem o processo %3/%4 "
                                                        "e não está em ajuizamento.")
                                             .arg(linha.Numero)
                                             .arg(dados.Execucao)
                                             .arg(dados.Processo)
                                             .arg(dados.ProcessoAno);
                        return;
                    }
                    int vara = 0;
                    if (saj) {
                        // Cannot be -1 here: a file with an unknown court name was refused before
                        // the transaction.
                        vara = ProcVara(linha.Info.NomeVara.trimmed(), varas);
                    } else {
                        // 0 stands for a number not looked up yet in this import.
                        vara = varasPorNumero.value(linha.NumeroVara, 0);
                        if (vara == 0)
                            varasPorNumero.insert(linha.NumeroVara, vara = ProcVara(linha.NumeroVara));
                    }
                    // Spares LigaProcVara its count query when an earlier line has already linked
                    // the same pair.
                    if (dados.Procurador > 0 && !ligados.contains({dados.Procurador, vara})) {
                        LigaProcVara(dados.Procurador, vara);
                        ligados.insert({dados.Procurador, vara});
                    }
                    retorno_Gravar(dados, linha.Ano, vara, linha.Info.NrOrdem.NrOrdem, linha.Info.ProcessoCNJ, 0);
                    // A later line of the same execution finds what this one wrote.
                    TExecucaoRetorno &gravada = lidas[dados.Execucao];
                    // Repeats the case of the update in retorno_Gravar and must change along with
                    // it. Were they to differ, a second line of the same execution would find a
                    // status unlike the one locked and be refused as if another station had
                    // changed it. From status 2, batch type 1 gives 0 and others 5.
                    gravada.Status = dados.Status == 2 ? (dados.TipoLote == 1 ? 0 : 5) : dados.Status;
                    // Trimmed as the value read back from the table is, so the comparison for a
                    // later line matches; the digits cut at 25 below follow the same rule.
                    gravada.Processo = linha.Info.NrOrdem.NrOrdem.trimmed();
                    gravada.ProcessoAno = linha.Ano;
                    gravada.CNJ = Digitos(linha.Info.ProcessoCNJ).left(25);
                    // Written after the update and inside the transaction, so a line refused or
                    // passed over leaves no audit entry.
                    AuditarNoPrograma(QStringLiteral("Importou o retorno do fórum: processo %1/%2 |ID_Execucao: %3 "
                                                     "(Processos de Execução Fiscal)")
                                          .arg(linha.Info.NrOrdem.NrOrdem.trimmed())
                                          .arg(linha.Ano)
                                          .arg(dados.Execucao));
                    ++resultado.Gravadas;
                } catch (const EAbortado &) {
                    // An abort goes on as it came, without being recorded in falha as the failure
                    // of a line.
                    throw;
                } catch (const EKoltErro &erro) {
                    // Any other failure ends the run and undoes the import.
                    falha = QStringLiteral("Linha %1: %2").arg(linhas.at(i).Numero).arg(erro.Mensagem());
                    throw EAbortado(QStringLiteral("Importação do retorno desfeita."));
                }
            });
        if (falha)
            throw EKoltErro(*falha);
        // Reached only when no line failed. Refused lines do not stop it: the others are kept and
        // the refusals go out with the result.
        unidade.Confirmar();
        resultado.Recusas = execucao.Recusas();
    } catch (const EKoltErro &erro) {
        throw ERecusa(QStringLiteral("Atenção!!!"), Falha + QStringLiteral("\n\n") + erro.Mensagem());
    }
    // Counts the lines whose execution was found, written or not. With 10 lines, 8 known protocols
    // and 1 refusal, TotalArquivo is 10, Processadas 8 and Gravadas 7. Lote ends as the batch of
    // the last such line.
    for (const TLinhaArquivo &linha : std::as_const(linhas))
        if (linha.Info.IDExecucao > 0) {
            ++resultado.Processadas;
            resultado.Lote = linha.Info.IDLote;
        }
    // Counts executions and not debts: several debts of the batch in one execution add 1.
    resultado.TotalLote = ValorUnicoSQL(AliasPadrao,
                                        QStringLiteral("select count(distinct b.ID_EXECUCAO) from ZEQ_LOTE_INSCRICOES a "
                                                       "join KOLT_LDIVIDA b on (b.D000 = a.ID_DIVIDA) "
                                                       "where a.ID_LOTE = :LOTE"),
                                        {{QStringLiteral("LOTE"), resultado.Lote}})
                              .toInt();
    // Nothing written is never reported as a success.
    resultado.Mensagem = (resultado.Gravadas > 0 ? Sucesso : NenhumaLinha)
                         + QStringLiteral("\n\nTotal de inscrições do lote: %1\nTotal de inscrições do arquivo: "
                                          "%2\nTotal de inscrições do arquivo processadas: %3")
                               .arg(resultado.TotalLote)
                               .arg(resultado.TotalArquivo)
                               .arg(resultado.Processadas)
                         + (resultado.Recusas.isEmpty() ? QString()
                                                        : QStringLiteral("\n\n") + AvisoRecusas(resultado.Recusas.size()));
    return resultado;
}

// The courts that have at least one execution of the batch, each once because the executions are
// in a subquery and not a join.
QList<TVaraArquivo> TRetornoForum::VarasDoLote(int lote)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select v.ID_VARA, v.NR_VARA, v.NR_ENDERECO, v.COMPLEMENTO, v.ST_VARA, v.ID_MUNICIPIO, v.ID_ENDERECO "
        "from KOLT_VARAS v where v.ID_VARA in (select e.ID_VARA from KOLT_EXECUCAO e where e.ID_LOTE = :LOTE) "
        "order by v.NR_VARA, v.ID_VARA"));
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.Executar();
    QList<TVaraArquivo> varas;
    while (consulta.Proximo()) {
        TVaraArquivo vara;
        vara.IdVara = consulta.Valor(0).toInt();
        vara.NumVara = consulta.Valor(1).toInt();
        vara.NumEnd = consulta.Valor(2).toInt();
        vara.Complemento = consulta.Valor(3).toString().trimmed();
        vara.Status = consulta.Valor(4).toInt();
        vara.CodMunicipio = consulta.Valor(5).toString().trimmed();
        vara.CodEnd = consulta.Valor(6).toInt();
        varas.append(vara);
    }
    // Prepared once and run again for each court with another code. A code without a row leaves
    // Endereco as it was created.
    TConsulta rua(AliasPadrao);
    rua.Preparar(QStringLiteral("select NOME from PROC_DRYX_ENDERECOS(:CODIGO)"));
    const QList<std::pair<int, QString>> municipios = Municipios();
    for (TVaraArquivo &vara : varas) {
        rua.Vincular(QStringLiteral("CODIGO"), vara.CodEnd);
        rua.Executar();
        if (rua.Proximo())
            vara.Endereco = rua.Valor(0).toString().trimmed();
        // The court holds the municipality code as text, so the number is turned into text to
        // compare. A code not in the list leaves the name unset.
        for (const auto &[codigo, nome] : municipios)
            if (QString::number(codigo) == vara.CodMunicipio)
                vara.Municipio = nome;
    }
    return varas;
}

QList<std::pair<int, QString>> TRetornoForum::Municipios()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select CODIGO_MUNICIPIO, NOME_MUNICIPIO from UVE_MUNICIPIOS "
                                     "order by NOME_MUNICIPIO, CODIGO_MUNICIPIO"));
    consulta.Executar();
    QList<std::pair<int, QString>> municipios;
    while (consulta.Proximo())
        municipios.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed()});
    return municipios;
}

// Gives prefix and name, then " - " and the district, as in "Rua das Flores - Centro". An unknown
// code gives an empty text; an empty column leaves its separator in place.
QString TRetornoForum::TextoEndereco(int codigo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select PREFIXO, NOME, BAIRRO from PROC_DRYX_ENDERECOS(:CODIGO)"));
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    consulta.Executar();
    if (!consulta.Proximo())
        return QString();
    return consulta.Valor(0).toString().trimmed() + QLatin1Char(' ') + consulta.Valor(1).toString().trimmed()
           + QStringLiteral(" - ") + consulta.Valor(2).toString().trimmed();
}

// Changes just the address data of the court; its number, name and status are not touched. An
// empty municipality is stored as null, and the complement is cut to 30 characters.
void TRetornoForum::AlteraVara(const TVaraArquivo &vara)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_VARAS set ID_ENDERECO = :ENDERECO, ID_MUNICIPIO = :MUNICIPIO, "
                               "COMPLEMENTO = :COMPLEMENTO, NR_ENDERECO = :NUMERO where ID_VARA = :VARA"),
                {{QStringLiteral("ENDERECO"), vara.CodEnd},
                 {QStringLiteral("MUNICIPIO"), vara.CodMunicipio.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                                           : QVariant(vara.CodMunicipio)},
                 {QStringLiteral("COMPLEMENTO"), vara.Complemento.left(30)},
                 {QStringLiteral("NUMERO"), vara.NumEnd},
                 {QStringLiteral("VARA"), vara.IdVara}});
}

// Takes the list by value, so the codes filled in below do not reach the caller's copy.
void TRetornoForum::SalvarVaras(QList<TVaraArquivo> varas)
{
    const QList<std::pair<int, QString>> municipios = Municipios();
    TTransacao unidade(AliasPadrao);
    for (TVaraArquivo &vara : varas) {
        // The name is what counts on saving: its code replaces the one the court came with. A name
        // that is not in the list leaves that code as it was.
        for (const auto &[codigo, nome] : municipios)
            if (nome == vara.Municipio)
                vara.CodMunicipio = QString::number(codigo);
        // Courts with any other status are passed over without a message.
        if (vara.Status == 1 || vara.Status == 2)
            AlteraVara(vara);
    }
    // One commit for the whole list, so an update that throws leaves none of the courts changed.
    unidade.Confirmar();
}
