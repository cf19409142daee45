/*
 * Creates, reads, renames, deletes and protests the execution batches of ZEQ_LOTE, whose items lie
 * in ZEQ_LOTE_INSCRICOES. The Ler methods of the two parameter types turn stored settings into
 * typed values, ModosNovoLote and AgrupamentoNovoLote turn such settings into the choices for a
 * new batch, and Criar and Protestar check them before writing. The methods that open a
 * transaction confirm it only after their last write, so an exception on the way leaves nothing
 * confirmed. LimparProtocolos opens none and relies on the transaction of its caller.
 */
#include "LoteExecucao.h"

#include "Auditoria.h"
#include "Banco.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "Parametros.h"
#include "TravaNomeada.h"

#include <QVariant>

namespace lote_execucao {

const QString Modulo = QStringLiteral("KOLT");

// Trimming lets callers compare the result directly with codes such as "S" or "N" even when the
// stored value has padding.
QString Parametro(const char *codigo, const char *padrao)
{
    return ParametroValor(QString::fromLatin1(codigo), Modulo, QString::fromLatin1(padrao)).toString().trimmed();
}

// Text that is not a whole number, including a blank value, gives the default: a QTDIDAPR of "abc"
// gives 5.
int ParametroInteiro(const char *codigo, int padrao)
{
    bool ok = false;
    // The temporary byte array lives until the end of the whole expression, so its pointer stays
    // valid during the call.
    const int valor = Parametro(codigo, QByteArray::number(padrao).constData()).toInt(&ok);
    return ok ? valor : padrao;
}

} // namespace lote_execucao

TParametrosLoteExecucao TParametrosLoteExecucao::Ler()
{
    using namespace lote_execucao;
    TParametrosLoteExecucao p;
    // Kept as the raw comma-separated list, which ModosNovoLote splits.
    p.Modos = Parametro("EFMANUAL", "1");
    p.Agrupamento = ParametroInteiro("LOTEGRUP", 0);
    p.PeticionamentoEletronico = Parametro("HABPETEL", "N");
    p.DividasPorGrupo = ParametroInteiro("QTDIDAPR", 5);
    // Only an upper-case "S" switches this on; other values count as no.
    p.NumerarCDA = Parametro("NCDALOTE", "N") == QStringLiteral("S");
    p.PadraoRetornoForum = Parametro("PRRETFOR", "0").toInt();
    // A plain toInt differs from ParametroInteiro: a value that is not a number gives 0 here, not
    // the default of 1.
    p.ComparaRetornoForum = Parametro("COMVALER", "1").toInt();
    p.ValidacaoDocumento = Parametro("EFCPFCPJ", "A");
    p.EnderecoParte = Parametro("UTMSENPE", "0").toInt();
    return p;
}

TParametrosProtesto TParametrosProtesto::Ler()
{
    using namespace lote_execucao;
    TParametrosProtesto p;
    p.Apresentante = Parametro("PROTESTO.APRESEN", "0");
    p.Municipio = ParametroInteiro("PROTESTO.MUNICIP", 0);
    p.Banco = ParametroInteiro("PROTESTO.BANCO", 0);
    p.Conta = Parametro("PROTESTO.CONTA", "");
    p.Execucao = Parametro("PROTESTO.EXECUCAO", "N") == QStringLiteral("S");
    p.Portador = Parametro("PROTESTO.PORTADOR", "C");
    p.Aceite = Parametro("PROTESTO.ACEITE", "");
    p.LayoutCDA = ParametroInteiro("PROTESTO.LAYCDA", -1);
    p.LayoutGuia = ParametroInteiro("PROTESTO.LAYGUIA", -1);
    p.GerarArquivos = Parametro("PROTESTO.GERARARQ", "N") == QStringLiteral("S");
    p.Formato = Parametro("PROTESTO.FORMATAQ", "TXT");
    // A stored blank can come through as empty text, so the default is applied again. Protestar
    // writes this value to KOLT_PROTESTO and counts on it not being empty.
    if (p.Formato.isEmpty())
        p.Formato = QStringLiteral("TXT");
    p.UsuarioWebService = Parametro("PROTESTO.USERXML", "");
    p.SenhaWebService = Parametro("PROTESTO.SENHAXML", "");
    return p;
}

// The lock works only if everyone who writes protested debts uses the same name, so it is kept in
// this one place.
QString TravaDividasProtesto()
{
    return QStringLiteral("KOLT_PROTESTO_DIVIDA");
}

// The mode is stored as text and serves as a position in the list: "3" gives "Protesto". Text that
// is not a number, or a number outside 0 to 3, gives an empty string.
QString TextoModoExecucao(const QString &modo)
{
    static const QStringList textos{QStringLiteral("Manual"), QStringLiteral("Arquivo Remessa"),
                                    QStringLiteral("Eletrônico"), QStringLiteral("Protesto")};
    bool ok = false;
    const int indice = modo.toInt(&ok);
    return ok && indice >= 0 && indice < textos.size() ? textos[indice] : QString();
}

// Takes the stored value, where 0 is "Livre" and 1 is "Inscrição", and not the position in the
// window's list, which Gravado shifts by one.
QString TextoAgrupamentoLote(int agrupamento)
{
    static const QStringList textos{QStringLiteral("Livre"), QStringLiteral("Inscrição"),
                                    QStringLiteral("Contribuinte"), QStringLiteral("Contribuite e Inscrição")};
    return agrupamento >= 0 && agrupamento < textos.size() ? textos[agrupamento] : QString();
}

// Only 0 means debts under agreement. Criar writes 0 or 1, and Ler turns a null into 1.
QString TextoTipoLote(int tipo)
{
    return tipo == 0 ? QStringLiteral("Dívidas com Acordo") : QStringLiteral("Dívidas em Aberto");
}

QList<TModoExecucao> ModosNovoLote(const QString &efmanual)
{
    QList<TModoExecucao> modos;
    for (const QString &entrada : efmanual.split(u',')) {
        // Only the first character of each entry counts: "1, 3,x" offers modes 1 and 3, and "10"
        // would offer mode 1. The size test below protects valor[0] when an entry is empty, as
        // between two commas.
        const QString valor = entrada.trimmed().left(1);
        if (valor.size() == 1 && valor[0] >= u'0' && valor[0] <= u'3')
            modos.append({valor, TextoModoExecucao(valor)});
    }
    // The list is never empty, so a new batch can at least be made in manual mode.
    if (modos.isEmpty())
        modos.append({QStringLiteral("0"), TextoModoExecucao(QStringLiteral("0"))});
    return modos;
}

// Turns the position in the list into the value stored in TP_AGRUPAMENTO: with the three
// groupings, position 0 gives 1 and position 2 gives 3. The one-entry "Livre" list and a position
// of -1 both give 0.
int TAgrupamentoNovoLote::Gravado(int indice) const
{
    return Itens.size() == 3 && indice >= 0 && indice < 3 ? indice + 1 : 0;
}

// One number holds both the preselected grouping and whether the user may change it. Values 2 to 4
// fix a grouping and 5 to 7 only suggest one: 3 gives position 1, "Contribuinte", disabled, and 6
// gives the same position enabled. Value 1 enables the list without setting a position, and 0
// leaves "Livre" as the sole entry.
TAgrupamentoNovoLote AgrupamentoNovoLote(int lotegrup)
{
    TAgrupamentoNovoLote agrupamento;
    if (lotegrup == 0) {
        agrupamento.Itens = {QStringLiteral("Livre")};
        return agrupamento;
    }
    agrupamento.Itens = {QStringLiteral("Inscrição"), QStringLiteral("Contribuinte"),
                         QStringLiteral("Contribuinte e Inscrição")};
    agrupamento.Habilitado = lotegrup == 1 || (lotegrup >= 5 && lotegrup <= 7);
    if (lotegrup >= 2 && lotegrup <= 4)
        agrupamento.Indice = lotegrup - 2;
    else if (lotegrup >= 5 && lotegrup <= 7)
        agrupamento.Indice = lotegrup - 5;
    return agrupamento;
}

int TLotesExecucao::Criar(const TNovoLote &novo, const TParametrosLoteExecucao &parametros)
{
    // One message covers both cases, so a missing mode is also reported as a problem with the
    // description.
    if (novo.Descricao.trimmed().isEmpty() || novo.Modo.isEmpty())
        throw ERecusa(QStringLiteral("Criar Lote de Execução"),
                      QStringLiteral("Valor inválido ou em branco para o campo Descrição!"));
    // The parameter defaults to "N" in Ler, so electronic batches are refused until it is
    // configured otherwise.
    if (novo.Modo == QStringLiteral("2") && parametros.PeticionamentoEletronico == QStringLiteral("N"))
        throw ERecusa(QStringLiteral("Criar Lote"),
                      QStringLiteral("Lote eletrônico não pode ser criado no momento devido à configuração atual. "
                                     "\r\nEntre em contato com o Suporte Técnico para reconfiguração."));
    // Opened only after the checks, so a refusal above never reaches the database.
    TTransacao transacao(AliasPadrao);
    const int lote = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("ZEQ_LOTE"), QStringLiteral("ID_LOTE"),
                                               QString());
    // The batch starts in status 0, the one status from which Protestar moves it on. The
    // description is cut to 80 characters, the same limit AlterarDescricao applies.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ZEQ_LOTE (ID_LOTE, MODULO, TIPO_LOTE, DT_ABERTURA, USUARIO_ABERTURA, STATUS, "
                               "DESCRICAO, OBS, TIPO_EXECUCAO, TP_AGRUPAMENTO) values (:LOTE, :MODULO, :TIPO, "
                               "current_timestamp, :USUARIO, 0, :DESCRICAO, :OBS, :MODO, :AGRUPAMENTO)"),
                {{QStringLiteral("LOTE"), lote},
                 {QStringLiteral("MODULO"), lote_execucao::Modulo},
                 {QStringLiteral("TIPO"), novo.SomenteAcordoEmDia ? 0 : 1},
                 {QStringLiteral("USUARIO"), Info.Codigo_Usuario},
                 {QStringLiteral("DESCRICAO"), novo.Descricao.left(80)},
                 {QStringLiteral("OBS"), TextoOuNulo(novo.Observacoes)},
                 {QStringLiteral("MODO"), novo.Modo},
                 {QStringLiteral("AGRUPAMENTO"), novo.Agrupamento}});
    AuditarAcessoNoPrograma(QStringLiteral("KOLT_GERE_EXCAO"), QStringLiteral("Criou o Lote: %1").arg(lote));
    transacao.Confirmar();
    return lote;
}

TLoteExecucao TLotesExecucao::Ler(int lote)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_LOTE, TIPO_LOTE, STATUS, USUARIO_ABERTURA, DESCRICAO, TIPO_EXECUCAO, "
                                     "TP_AGRUPAMENTO from ZEQ_LOTE where ID_LOTE = :LOTE"));
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.Executar();
    if (!consulta.Proximo())
        throw ERecusa(QStringLiteral("Lote de Execução"), QStringLiteral("Lote %1 não encontrado.").arg(lote));
    TLoteExecucao dados;
    dados.Lote = consulta.Valor(0).toInt();
    // A null type counts as 1, open debts, in line with TextoTipoLote. The columns read below with
    // a plain toInt give 0 when null, so a batch without a status appears as status 0.
    dados.Tipo = consulta.Valor(1).isNull() ? 1 : consulta.Valor(1).toInt();
    dados.Status = consulta.Valor(2).toInt();
    dados.UsuarioAbertura = consulta.Valor(3).toInt();
    dados.Descricao = consulta.Valor(4).toString();
    // Trimmed so that the mode can be compared with one-character codes such as "2".
    dados.Modo = consulta.Valor(5).toString().trimmed();
    dados.Agrupamento = consulta.Valor(6).toInt();
    return dados;
}

void TLotesExecucao::AlterarDescricao(int lote, const QString &descricao)
{
    // A blank description leaves the old one in place without a message, while Criar refuses it.
    if (descricao.trimmed().isEmpty())
        return;
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("update ZEQ_LOTE set DESCRICAO = :DESCRICAO where ID_LOTE = :LOTE"));
    consulta.Vincular(QStringLiteral("DESCRICAO"), descricao.left(80));
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}

void TLotesExecucao::Excluir(int lote)
{
    TTransacao transacao(AliasPadrao);
    const TValoresSQL valores{{QStringLiteral("LOTE"), lote}};
    // The items go first, so that no step leaves items pointing to a batch already deleted.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from ZEQ_LOTE_INSCRICOES where ID_LOTE = :LOTE"), valores);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("delete from ZEQ_LOTE where ID_LOTE = :LOTE"));
    consulta.Vincular(QStringLiteral("LOTE"), lote);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}

void TLotesExecucao::RemoverItens(int lote, const QList<int> &itens)
{
    TTransacao transacao(AliasPadrao);
    TConsulta divida(AliasPadrao);
    // Looking the item up by its key and the batch together keeps an item of another batch from
    // being removed through this one.
    divida.Preparar(QStringLiteral("select ID_DIVIDA from ZEQ_LOTE_INSCRICOES where ID_LOTE_ITENS = :ITEM and "
                                   "ID_LOTE = :LOTE"));
    TConsulta excluir(AliasPadrao);
    excluir.Preparar(QStringLiteral("delete from ZEQ_LOTE_INSCRICOES where ID_LOTE_ITENS = :ITEM and ID_LOTE = :LOTE"));
    QStringList auditorias;
    for (const int item : itens) {
        divida.Vincular(QStringLiteral("ITEM"), item);
        divida.Vincular(QStringLiteral("LOTE"), lote);
        // The debt id must be read before the delete, since the item row is its source for the
        // audit text. A null means the item is already gone, belongs to another batch or was
        // listed twice and deleted the first time round; it is skipped without an audit line.
        const QVariant id = divida.ValorUnico();
        if (id.isNull())
            continue;
        excluir.Vincular(QStringLiteral("ITEM"), item);
        excluir.Vincular(QStringLiteral("LOTE"), lote);
        excluir.ExecutarUmaLinha();
        // The number after "inscrição" in this text is the debt id. The texts are held back and
        // written once all the deletes have gone through.
        auditorias.append(QStringLiteral("Removida inscrição %1 do lote %2 ").arg(id.toInt()).arg(lote));
    }
    // Runs even when no item was removed, so calling this method with an empty list still clears
    // the protocols.
    LimparProtocolos(lote);
    for (const QString &texto : auditorias)
        AuditarAcessoNoPrograma(QStringLiteral("KOLT_GERE_ADLOT"), texto);
    transacao.Confirmar();
}

// The connection must be the one that holds the caller's transaction, or the clearing would not be
// undone together with the item changes. AdicionarDividasAoLote and RemoverItens both call this
// because they change which debts the batch contains.
void TLotesExecucao::LimparProtocolos(int lote, const QString &conexao)
{
    ExecutarSQL(conexao,
                QStringLiteral("update KOLT_EXECUCAO set PT_FORUM = null, PT_FORUM_ANO = null where ID_LOTE = :LOTE"),
                {{QStringLiteral("LOTE"), lote}});
}

// The user who opened the batch always passes. An administrator passes for other users' batches
// too, unless apenasOProprio is set.
bool TLotesExecucao::Abridor(const TLoteExecucao &lote, bool apenasOProprio)
{
    if (lote.UsuarioAbertura == Info.Codigo_Usuario)
        return true;
    return !apenasOProprio && Info.SysAdmin;
}

QStringList TLotesExecucao::ConfiguracaoProtestoIncompleta()
{
    return ConfiguracaoProtestoIncompleta(TParametrosProtesto::Ler());
}

// Taking the parameters as an argument lets Protestar check the same values it then writes,
// instead of reading them a second time.
QStringList TLotesExecucao::ConfiguracaoProtestoIncompleta(const TParametrosProtesto &protesto)
{
    QStringList faltas;
    // Zero is also what Ler gives for a missing or non-numeric bank, so all these cases are
    // reported here.
    if (protesto.Banco == 0)
        faltas.append(QStringLiteral("Banco / Agência não configurado."));
    if (protesto.Conta.isEmpty())
        faltas.append(QStringLiteral("Número da conta não configurado."));
    return faltas;
}

// Makes one protest for the batch, adds its eligible debts and moves the batch to status 4, all in
// one transaction, then returns the new protest's key. The configuration is checked outside the
// try block, so its detailed message reaches the user instead of the general one thrown at the
// end.
int TLotesExecucao::Protestar(int lote)
{
    const TParametrosProtesto parametros = TParametrosProtesto::Ler();
    const QStringList faltas = ConfiguracaoProtestoIncompleta(parametros);
    if (!faltas.isEmpty())
        throw ERecusa(QStringLiteral("Salvar Lote"), faltas.join(QStringLiteral("\r\n")));
    const int banco = parametros.Banco;
    const QString conta = parametros.Conta;
    const QString formato = parametros.Formato;
    try {
        // Declared inside the try block, so the transaction object is already destroyed when a
        // handler below runs.
        TTransacao transacao(AliasPadrao);
        // Must come before the select below: without it, two batches holding the same debt could
        // both find it unprotested and both insert it.
        TravarNome(AliasPadrao, TravaDividasProtesto());
        const int protesto = static_cast<int>(getGeneratorValor(QStringLiteral("KOLT_PROTESTO_G01"), 1));
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PROTESTO (ID_PROTESTO, ID_BANCO, CONTA, ID_LOTE, FORMATO) "
                                   "values (:PROTESTO, :BANCO, :CONTA, :LOTE, :FORMATO)"),
                    {{QStringLiteral("PROTESTO"), protesto},
                     {QStringLiteral("BANCO"), banco},
                     {QStringLiteral("CONTA"), conta.left(10)},
                     {QStringLiteral("LOTE"), lote},
                     {QStringLiteral("FORMATO"), formato}});
        TConsulta dividas(AliasPadrao);
        // Debts that fail a condition are left out without a message. If 10 items include 2
        // already protested, the other 8 are inserted, provided they meet the remaining
        // conditions. With none eligible, the protest row and the status change are still written.
        dividas.Preparar(QStringLiteral(
            "select L.D000, L.D011 from ZEQ_LOTE_INSCRICOES I join KOLT_LDIVIDA L on (L.D000 = I.ID_DIVIDA) "
            "where I.ID_LOTE = :LOTE and L.D029 = 0 and L.D019 is not null and L.D011 is not null and not exists "
            "(select 1 from KOLT_PROTESTO_DIVIDA P where P.ID_DIVIDA = L.D000) order by L.D000"));
        dividas.Vincular(QStringLiteral("LOTE"), lote);
        dividas.Executar();
        // The result is read to its end before the first insert, because the select tests the very
        // table that the loop below fills.
        QList<std::pair<int, int>> linhas;
        while (dividas.Proximo())
            linhas.append({dividas.Valor(0).toInt(), dividas.Valor(1).toInt()});
        TConsulta inserir(AliasPadrao);
        inserir.Preparar(QStringLiteral("insert into KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA, ID_PROTESTO, ID_DIVIDA, "
                                        "ID_PESSOA) values (:ID, :PROTESTO, :DIVIDA, :PESSOA)"));
        for (const auto &[divida, pessoa] : linhas) {
            inserir.Vincular(QStringLiteral("ID"),
                             static_cast<int>(getGeneratorValor(QStringLiteral("KOLT_PROTESTO_DIVIDA_G01"), 1)));
            inserir.Vincular(QStringLiteral("PROTESTO"), protesto);
            inserir.Vincular(QStringLiteral("DIVIDA"), divida);
            inserir.Vincular(QStringLiteral("PESSOA"), pessoa);
            inserir.Executar();
        }
        // The status condition keeps a batch that has already left status 0 from being set back to
        // 4.
        ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE set STATUS = 4 where ID_LOTE = :LOTE and STATUS = 0"),
                    {{QStringLiteral("LOTE"), lote}});
        transacao.Confirmar();
        return protesto;
    } catch (const EAbortado &) {
        // Passed on unchanged, so callers can still tell an interruption from a failure. This
        // handler must stay ahead of the general one.
        throw;
    } catch (const EKoltErro &) {
        // Replaces the database or refusal error with one general message, so the original cause
        // is not passed on to the caller.
        throw ERecusa(QStringLiteral("Erro"), QStringLiteral("Falha ao cadastrar lote de protesto"));
    }
}
