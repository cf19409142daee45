/*
 * Writes a batch's debts to a fixed-width text file whose fields stand between square brackets, as
 * one block of records per run of debts with the same inscription and execution. GeraArquivo calls
 * forum_Gerar, which registers the file, moves debts out if asked, reads the ordered list and lets
 * TEscritorBlocos write each block. TFormatoForum shapes the fields. The database work is
 * confirmed last, after the file is in place, and the file is removed if that confirmation fails.
 */
#include "ArquivoForum.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDB.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "Parametros.h"
#include "Win1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QVariant>

#include <cmath>

// The number passes through a double, which is exact up to 2^53, far beyond the 8 digits of the
// widest field used here.
QString TFormatoForum::Num(qint64 numero, int largura)
{
    return QLatin1Char('[') + StrZero(double(numero), largura, 0) + QLatin1Char(']');
}

QString TFormatoForum::Texto(const QString &texto, int largura, bool maiusculas, bool esquerda, QChar preenchimento)
{
    // Blanks and control characters are trimmed before the cut, so leading ones take no room. "
    // rua a " at width 8, in capitals and to the left with blanks, gives "[RUA A   ]".
    int inicio = 0;
    int fim = int(texto.size());
    while (inicio < fim && texto.at(inicio).unicode() <= ' ')
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= ' ')
        --fim;
    QString campo = texto.mid(inicio, fim - inicio).left(largura);
    // Only a to z change, by the fixed distance of 32 ('a' 97, 'A' 65); accented letters keep
    // their case.
    if (maiusculas)
        for (QChar &c : campo)
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 32);
    campo = esquerda ? campo.leftJustified(largura, preenchimento) : campo.rightJustified(largura, preenchimento);
    return QLatin1Char('[') + campo + QLatin1Char(']');
}

// The sign and the decimal separator are dropped, so the last two digits are the cents: 1234.5 at
// width 15 gives "[000000000123450]".
QString TFormatoForum::Valor(double valor, int largura)
{
    // StrZero writes RoundDec's cents, never the binary value's digits.
    const QString centavos = Digitos(StrZero(std::fabs(valor), 1, 2));
    return QLatin1Char('[') + centavos.rightJustified(largura, QLatin1Char('0')) + QLatin1Char(']');
}

QString TFormatoForum::CEP(const QString &cep)
{
    // The flag first means "empty" and then "was read". An empty text gives 0; one that is no
    // integer, such as 12345-678, gives -1 and the file goes on, whereas forum_Credor raises an
    // error for the same text.
    const QString texto = cep.trimmed();
    bool numero = texto.isEmpty();
    const qint64 n = numero ? 0 : texto.toLongLong(&numero);
    return Num(numero ? n : -1, 8);
}

void TFormatoForum::RuaENumero(const QString &endereco, QString &rua, QString &numero)
{
    // "RUA A, 123" gives the number 123; taking it out leaves "RUA A, ", and without the comma and
    // the outer blanks the street is "RUA A". The markers are matched with case, so a lower-case "
    // n " stays.
    numero = Digitos(endereco);
    rua = endereco;
    if (!numero.isEmpty())
        rua.remove(numero, Qt::CaseSensitive);
    for (const QString &parte : {QStringLiteral(","), QStringLiteral(" N "), QStringLiteral(" Nº"),
                                 QStringLiteral(" NUM "), QStringLiteral(" NUM "), QStringLiteral(" NUMERO ")})
        rua.remove(parte, Qt::CaseSensitive);
    rua = rua.trimmed();
}

QString TFormatoForum::NomeDevedor(const QString &nome)
{
    // These three replacements must precede the loop, whose table holds the same signs and would
    // blank them: "SILVA & FILHOS" becomes "SILVA e FILHOS". Square brackets in a name turn into
    // blanks too, which keeps them apart from the field's own delimiters.
    QString limpo = nome;
    limpo.replace(QChar(0xAA), QLatin1Char('a')).replace(QChar(0xBA), QLatin1Char('o')).replace(QLatin1Char('&'),
                                                                                              QLatin1Char('e'));
    static const QString sinais = QStringLiteral("!@#$%:/\\&*()_+=\u00A7\u00A3\u00B0\u00BA\u00AA;,|?^~[]{}<>\u00A2\"'`\u00B4");
    for (QChar &c : limpo)
        if (sinais.contains(c))
            c = QLatin1Char(' ');
    return NoAccentsANSI(T(limpo, 100));
}

namespace {

using F = TFormatoForum;

// The blocks read per unit of the walk (the walk writes nothing).
constexpr int ItensPorConfirmacao = 500;

// The client body's address, as record 06 writes it.
struct TCredor
{
    QString Rua;
    QString Numero;
    QString Bairro;
    int CodigoForum = 0;
    QString UF;
    qint64 CEP = 0;
};

TCredor forum_Credor()
{
    // Takes the first client row. Without one the address stays empty and the numbers 0; a postal
    // code that is not a number stops the whole file.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select c.ENDERECO, c.BAIRRO, c.CEP, m.CODIGO_TJRJ, m.UF from UVE_CLIENTES c "
                                     "left join UVE_MUNICIPIOS m on (m.CODIGO_MUNICIPIO = c.CODIGO_MUNICIPIO)"));
    consulta.Executar();
    TCredor credor;
    if (!consulta.Proximo())
        return credor;
    F::RuaENumero(consulta.Valor(0).toString(), credor.Rua, credor.Numero);
    credor.Bairro = consulta.Valor(1).toString();
    const QString cep = consulta.Valor(2).toString().trimmed();
    bool numero = true;
    credor.CEP = cep.isEmpty() ? 0 : cep.toLongLong(&numero);
    if (!numero)
        throw EErroConversao(QStringLiteral("O CEP do cliente (\"%1\") não é um número.").arg(cep));
    credor.CodigoForum = consulta.Valor(3).toInt();
    credor.UF = consulta.Valor(4).toString();
    return credor;
}

// A debt of the batch's list, in the file's order.
struct TDividaLista
{
    int Divida = 0;
    QString Inscricao;
    int Execucao = 0;
    double Valor = 0;
    QString Modulo;
    int Devedor = 0;
    bool ModuloDoItem = false;   // the item names the debt's module
};

QList<TDividaLista> forum_Lista(int lote)
{
    TConsulta consulta(AliasPadrao);
    // forum_Gerar finds a block by comparing neighbours, so this order decides where blocks begin
    // and end, and also their sequence in the file. The item is joined by the debt's number alone;
    // its module is fetched to be compared afterwards.
    consulta.Preparar(QStringLiteral(
        "select b.D000, b.D019, b.ID_EXECUCAO, b.D010, b.D001, b.D067, a.MODULO from ZEQ_LOTE_INSCRICOES a "
        "join KOLT_LDIVIDA b on (b.D000 = a.ID_DIVIDA) join KOLT_EXECUCAO e on (e.ID_EXECUCAO = b.ID_EXECUCAO) "
        "where a.ID_LOTE = :LOTE "
        "order by e.PT_FORUM, e.PT_FORUM_ANO, b.D019, b.D004, b.D045, b.D010 desc"));
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.Executar();
    QList<TDividaLista> lista;
    while (consulta.Proximo())
        lista.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString(), consulta.Valor(2).toInt(),
                      consulta.Valor(3).toDouble(), consulta.Valor(4).toString().trimmed(), consulta.Valor(5).toInt(),
                      consulta.Valor(6).toString().trimmed() == consulta.Valor(4).toString().trimmed()});
    return lista;
}

// The comparison is exact, so the module must come trimmed; modules other than these two share the
// last code.
QString forum_Assunto(const QString &modulo)
{
    if (modulo == QStringLiteral("IPTU"))
        return F::Num(5952, 6);
    if (modulo == QStringLiteral("PONF"))
        return F::Num(5951, 6);
    return F::Num(6017, 6);
}

// The statements of a block, prepared once for the whole file.
class TEscritorBlocos
{
public:
    // noLote: the debts that have an item of their own module in the batch.
    TEscritorBlocos(const QSet<int> &noLote, const TCredor &credor, const QString &cliente, QSaveFile &arquivo)
        : FNoLote(noLote), FCredor(credor), FCliente(cliente), FArquivo(arquivo), FExecucao(AliasPadrao),
          FCDAs(AliasPadrao), FDetalhe(AliasPadrao), FCompromissario(AliasPadrao)
    {
        // The left join keeps an execution that has no attorney, so an empty result in Escrever
        // means the execution itself is missing.
        FExecucao.Preparar(QStringLiteral(
            "select e.PT_FORUM, e.PT_FORUM_ANO, p.NR_OAB, p.UF_OAB, p.NOME from KOLT_EXECUCAO e "
            "left join KOLT_PROCURADORES p on (p.ID_PROCURADOR = e.ID_PROCURADOR) where e.ID_EXECUCAO = :E"));
        FCDAs.Preparar(QStringLiteral(
            "select b.D001, b.D017, b.D010, b.D014, b.D028, b.D000 from KOLT_LDIVIDA b where b.ID_EXECUCAO = :E "
            "order by b.D045, b.D010 desc"));
        // The person is joined by the bound debtor, not by the address, so several address rows
        // repeat the same person. A null ID_TP_ENTIDADE falls to '001'.
        FDetalhe.Preparar(QStringLiteral(
            "select p.NOME_RAZAO, cast(f.CPF as varchar(16)), cast(f.RG_NUMERO as varchar(16)), "
            "cast(j.CNPJ as varchar(20)), case when p.ID_TP_ENTIDADE = 1 then '002' else '001' end, "
            "k.ENDERECO_ENTREGA, k.NUMERO_ENTREGA, k.COMPLEMENTO_ENTREGA, k.BAIRRO_ENTREGA, k.CODIGO_TJRJ, "
            "k.ESTADO_ENTREGA, k.CEP_ENTREGA "
            "from PROC_KOLT_ENDERECOS(cast(:CHAVE as char(20)), cast(:MODULO as char(4))) k "
            "left join ROJ_PESSOA p on (p.ID_PESSOA = :DEVEDOR) "
            "left join ROJ_PESSOA_FISICA f on (f.ID_PESSOA_FISICA = p.ID_PESSOA) "
            "left join ROJ_PESSOA_JURIDICA j on (j.ID_PESSOA_JURIDICA = p.ID_PESSOA)"));
    }

    // Writes the block of the run that ends with this debt; total is the
    // sum of the run's D010.
    void Escrever(const TDividaLista &ultima, double total)
    {
        FExecucao.Vincular(QStringLiteral("E"), ultima.Execucao);
        FExecucao.Executar();
        if (!FExecucao.Proximo())
            throw EKoltErro(QStringLiteral("A execução %1 não foi encontrada.").arg(ultima.Execucao));
        const qint64 protocolo = FExecucao.Valor(0).toLongLong();
        const qint64 ano = FExecucao.Valor(1).toLongLong();

        struct TCDA { QString Modulo; QString Numero; double Valor; QDateTime Inscricao; };
        QList<TCDA> cdas;
        FCDAs.Vincular(QStringLiteral("E"), ultima.Execucao);
        FCDAs.Executar();
        while (FCDAs.Proximo()) {
            // The query returns all debts of the execution; those outside the batch, or whose item
            // names another module, are left out here.
            if (!FNoLote.contains(FCDAs.Valor(5).toInt()))
                continue;
            cdas.append({FCDAs.Valor(0).toString().trimmed(),
                         QString::number(FCDAs.Valor(1).toLongLong()) + FCDAs.Valor(4).toString().trimmed(),
                         FCDAs.Valor(2).toDouble(), FCDAs.Valor(3).toDateTime()});
        }
        // The first debt supplies the block's key and its subject code, so a block cannot be
        // written without one.
        if (cdas.isEmpty())
            throw EKoltErro(QStringLiteral("A execução %1 não tem dívidas no lote.").arg(ultima.Execucao));
        // Follows the record type in each record of the block and ties them together.
        const QString chave = F::Z(cdas.first().Numero, 20) + F::Num(protocolo, 6) + F::Num(ano, 4);

        Linha(F::Num(0, 2) + chave + F::Num(1, 3) + F::Num(1, 1) + F::Valor(total, 15) + F::T(FCliente, 100)
              + F::T(FExecucao.Valor(2).toString(), 7) + F::T(FExecucao.Valor(3).toString(), 2)
              + F::T(FExecucao.Valor(4).toString(), 100) + F::Branco(7) + F::Branco(2) + F::Branco(100)
              + F::Branco(20));
        // Each of the six record kinds comes to 419 characters. Here the widths are 2 + 30 for the
        // key + 6 + 6 + 361 = 405, and the 7 pairs of brackets add 14. A field that changes width
        // needs the closing filler changed by as much.
        Linha(F::Num(2, 2) + chave + F::Num(1116, 6) + forum_Assunto(cdas.first().Modulo) + F::Branco(361));
        for (const TCDA &cda : cdas)
            Linha(F::Num(4, 2) + chave + F::Num(1, 1) + F::Valor(cda.Valor, 15) + F::Z(cda.Numero, 20)
                  + F::T(cda.Inscricao.toString(QStringLiteral("yyyyMMdd")), 8) + F::Branco(325));
        Linha(F::Num(6, 2) + chave + F::Num(1, 1) + F::T(FCredor.Rua, 100) + F::T(FCredor.Numero, 20) + F::Branco(50)
              + F::T(FCredor.Bairro, 30) + F::Num(FCredor.CodigoForum, 4) + F::T(FCredor.UF, 2)
              + F::Num(FCredor.CEP, 8) + F::Branco(146));

        // For these three modules the addresses are looked up by inscription, for the others by
        // the debtor's number.
        const bool porImovel = ultima.Modulo == QStringLiteral("IPTU") || ultima.Modulo == QStringLiteral("PONF")
                               || ultima.Modulo == QStringLiteral("BLQ");
        FDetalhe.Vincular(QStringLiteral("CHAVE"), porImovel ? ultima.Inscricao : QString::number(ultima.Devedor));
        FDetalhe.Vincular(QStringLiteral("MODULO"), ultima.Modulo);
        FDetalhe.Vincular(QStringLiteral("DEVEDOR"), ultima.Devedor);
        FDetalhe.Executar();
        // Address records are held back so that all records 10 precede the records 12. An address
        // row yields one of each; with no address row the block has neither.
        QStringList enderecos;
        while (FDetalhe.Proximo()) {
            Linha(Registro10(chave, ultima));
            enderecos << F::Num(12, 2) + chave + F::Num(1, 5) + F::Num(1, 1)
                             + F::T(FDetalhe.Valor(5).toString(), 100) + F::T(FDetalhe.Valor(6).toString(), 20)
                             + F::T(FDetalhe.Valor(7).toString(), 50) + F::T(FDetalhe.Valor(8).toString(), 30)
                             + F::Num(FDetalhe.Valor(9).toLongLong(), 4) + F::T(FDetalhe.Valor(10).toString(), 2)
                             + F::CEP(FDetalhe.Valor(11).toString()) + F::Branco(139);
        }
        for (const QString &endereco : enderecos)
            Linha(endereco);
    }

private:
    QString Registro10(const QString &chave, const TDividaLista &ultima)
    {
        QString nome = FDetalhe.Valor(0).toString();
        if (nome.trimmed().isEmpty())
            nome = Compromissario(ultima);
        // '002' selects the CNPJ column and type 5, anything else the CPF column and type 4. An
        // identity number is given only for the latter: its first 8 digits with flag 1, or else
        // flag 0 and 14 blanks, so the record keeps its length.
        const bool juridica = FDetalhe.Valor(4).toString() == QStringLiteral("002");
        const QString rg = Digitos(FDetalhe.Valor(2).toString()).left(8);
        const bool temRG = !juridica && !rg.isEmpty();
        return F::Num(10, 2) + chave + F::Num(1, 5) + F::NomeDevedor(nome) + F::Num(juridica ? 5 : 4, 1)
               + F::T(Digitos(FDetalhe.Valor(juridica ? 3 : 1).toString()), 14) + F::Num(temRG ? 1 : 0, 1)
               + (temRG ? F::T(rg, 14) : F::Branco(14)) + F::Branco(230);
    }

    // The name of the business's holder or of the property's owner of the
    // debt's inscription.
    QString Compromissario(const TDividaLista &divida)
    {
        // Prepared on each call because the table depends on the module. The column is read as
        // text and then parsed: a missing row or a text that is no integer gives an empty name,
        // not an error.
        const QString sql = divida.Modulo == QStringLiteral("PONF")
                                ? QStringLiteral("select cast(M012 as varchar(20)) from DRYX_MOBILIARIO where M000 = :I")
                                : QStringLiteral("select cast(I011 as varchar(20)) from DRYX_IMOVEIS where I000 = :I");
        FCompromissario.Preparar(sql);
        FCompromissario.Vincular(QStringLiteral("I"), divida.Inscricao);
        FCompromissario.Executar();
        if (!FCompromissario.Proximo())
            return QString();
        bool numero = false;
        const int pessoa = FCompromissario.Valor(0).toString().trimmed().toInt(&numero);
        if (!numero)
            return QString();
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select NOME_RAZAO from ROJ_PESSOA where ID_PESSOA = :P"),
                             {{QStringLiteral("P"), pessoa}})
            .toString();
    }

    void Linha(const QString &registro)
    {
        // Converted only after padding: Windows-1252 uses one byte per character, so the widths
        // counted in characters hold in bytes. A short write raises an error.
        const QByteArray bytes = ParaWin1252(registro) + QByteArrayLiteral("\r\n");
        if (FArquivo.write(bytes) != bytes.size())
            throw EKoltErro(QStringLiteral("Não foi possível gravar o arquivo: %1").arg(FArquivo.errorString()));
    }

    // The set, the creditor and the file are held by reference and must outlive the writer; in
    // forum_Gerar they are locals declared before it.
    const QSet<int> &FNoLote;
    const TCredor &FCredor;
    QString FCliente;
    QSaveFile &FArquivo;
    TConsulta FExecucao;
    TConsulta FCDAs;
    TConsulta FDetalhe;
    TConsulta FCompromissario;
};

void forum_RegistrarArquivo(const TOpcoesArquivoForum &opcoes)
{
    const int id = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("KOLT_ARQUIVO_FORUM"),
                                             QStringLiteral("ID_ARQUIVO"), QString());
    // An SQL expression put into the statement, not a bound value: the year and the recording time
    // both come from the database's clock.
    const QString agora = TDialeto::DaConexao(AliasPadrao).Agora();
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_ARQUIVO_FORUM (ID_ARQUIVO, ID_LOTE, ANO_ARQUIVO, "
                               "NR_ARQUIVO_DISQUETE, DT_GRAVACAO, USUARIO) values (:ID, :LOTE, extract(year from %1), "
                               "1, %1, :USUARIO)")
                    .arg(agora),
                {{QStringLiteral("ID"), id}, {QStringLiteral("LOTE"), opcoes.Lote},
                 {QStringLiteral("USUARIO"), opcoes.Usuario}});
}

void forum_Gerar(const TOpcoesArquivoForum &opcoes, IControleProgresso *progresso, TResultadoArquivoForum &resultado)
{
    // Read before the unit of work opens, so an unreadable postal code stops the run before
    // anything is registered or moved.
    const TCredor credor = forum_Credor();
    TTransacao unidade(AliasPadrao);
    if (!opcoes.Reenvio)
        forum_RegistrarArquivo(opcoes);
    // Must come before forum_Lista, so that the list is read as the moves left the batch.
    if (opcoes.Mover.Alguma())
        resultado.Movidas = TMoveDividasLote::MoveDividaQuitadaCancelada(opcoes.Lote, opcoes.Mover, opcoes.Reenvio,
                                                                         progresso);
    QString cliente = ParametroValor(QStringLiteral("NMCLIENT"), QStringLiteral("KOLT"), QString()).toString();
    if (cliente.trimmed().isEmpty())
        cliente = Info.Cliente.ClienteExtenso;

    resultado.Arquivo = QDir(opcoes.Pasta).filePath(TArquivoForum::NomeArquivo);
    // QSaveFile writes to a temporary file and replaces the target only on commit; an exception
    // before that leaves an earlier file as it was.
    QSaveFile arquivo(resultado.Arquivo);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw EKoltErro(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                            .arg(QDir::toNativeSeparators(resultado.Arquivo), arquivo.errorString()));
    const QList<TDividaLista> lista = forum_Lista(opcoes.Lote);
    QSet<int> noLote;
    for (const TDividaLista &divida : lista)
        if (divida.ModuloDoItem)
            noLote.insert(divida.Divida);
    TEscritorBlocos escritor(noLote, credor, cliente, arquivo);
    // Items only read; a chunk run again item by item (after a failure)
    // skips the blocks already in the file.
    int escritoAte = -1;
    TExecucaoLote execucao(AliasPadrao, progresso);
    execucao.PararNaPrimeiraRecusa(true);
    execucao.ConfirmarACada(ItensPorConfirmacao);
    execucao.Executar(
        int(lista.size()), QStringLiteral("Gerando arquivo remessa"),
        [&](int i) { return QStringLiteral("Dívida %1").arg(lista.at(i).Divida); },
        [&](int i) {
            const TDividaLista &divida = lista.at(i);
            const auto mesmoBloco = [&](int j) {
                return lista.at(j).Inscricao == divida.Inscricao && lista.at(j).Execucao == divida.Execucao;
            };
            // Only the last debt of a run writes. With A/1, A/1, B/1 as inscription/execution,
            // index 0 returns because its neighbour matches, index 1 adds up 1 and 0 and writes,
            // and index 2 writes alone.
            if (i <= escritoAte || (i + 1 < lista.size() && mesmoBloco(i + 1)))
                return;
            double total = 0;
            for (int j = i; j >= 0 && mesmoBloco(j); --j)
                total += lista.at(j).Valor;
            escritor.Escrever(divida, total);
            escritoAte = i;
            ++resultado.Blocos;
        });
    // A refusal is collected by Executar, not thrown, so it is raised here, before the incomplete
    // file could be committed.
    if (!execucao.Recusas().isEmpty())
        throw EKoltErro(execucao.Recusas().first().Motivo);
    // If the file cannot be put in place, the exception leaves before Confirmar, so the
    // registration and the moves are not confirmed for a file that does not exist.
    if (!arquivo.commit())
        throw EKoltErro(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                            .arg(QDir::toNativeSeparators(resultado.Arquivo), arquivo.errorString()));
    try {
        unidade.Confirmar();
    } catch (...) {
        // The file is already in place here; it is removed so that none remains without its
        // registration, and the original error goes on.
        QFile::remove(resultado.Arquivo);
        throw;
    }
}

} // namespace

TResultadoArquivoForum TArquivoForum::GeraArquivo(const TOpcoesArquivoForum &opcoes, IControleProgresso *progresso)
{
    // Only EKoltErro and what derives from it become a refusal with the message attached; other
    // exceptions pass through unchanged.
    TResultadoArquivoForum resultado;
    try {
        forum_Gerar(opcoes, progresso, resultado);
    } catch (const EKoltErro &erro) {
        throw ERecusa(QStringLiteral("Atenção!!!"),
                      Falha + QStringLiteral("\n\nCom a mensagem:\n") + erro.Mensagem());
    }
    return resultado;
}
