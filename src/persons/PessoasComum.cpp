/*
 * Holds the small helpers the person and address classes share. One group turns column values into
 * plain types and back into bindable variants, giving null one fixed meaning in each direction.
 * Another words the texts that validation, saving and duplicate checks answer with. The rest talk
 * to the database through AliasPadrao: document checks, the comparison of a stored row with its
 * loaded values, and the update of requester names. In the checks an empty string means there is
 * nothing to report, so callers test isEmpty() to go on.
 */
#include "PessoasComum.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Info.h"

QString PessoasJuntarItens(const QStringList &itens)
{
    // An empty list gives an empty string, which callers read as success; two items give "CEP,
    // \rBairro" and a single item carries no separator.
    return itens.join(QStringLiteral(", \r"));
}

QString PessoasMensagemErro(const QString &acao, const QString &entidade, const QString &mensagem)
{
    // Nothing is put between acao and entidade, so one of them must bring the space.
    return QStringLiteral("Erro ao ") + acao + entidade + QStringLiteral("\r\rErro: ") + mensagem;
}

QString PessoasTextoDuplicado(const QVariant &idPessoa, const QVariant &nome)
{
    return QStringLiteral("Código: ") + QString::number(idPessoa.toLongLong()) +
           QStringLiteral("\r\nNome / Razão Social: ") + PessoasTexto(nome);
}

QString PessoasValidarDocumento(const QString &documento, const QString &valor)
{
    // documento serves as procedure suffix, parameter name and message text: "CPF" gives "select
    // VALIDO from ROJ_VALIDA_CPF(:CPF)". An identifier cannot be bound, so it must be a fixed word
    // of the program; only valor is bound.
    const QString procedure = QStringLiteral("ROJ_VALIDA_") + documento;
    if (!ExisteProcedure(AliasPadrao, procedure))
        return QStringLiteral("Procedure %1 não Existe!").arg(procedure);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select VALIDO from %1(:%2)").arg(procedure, documento));
    consulta.Vincular(documento, valor);
    // A null result converts to 0 and so counts as invalid too.
    return consulta.ValorUnico().toInt() != 0 ? QString() : documento + QStringLiteral(" inválido");
}

QString PessoasDocumentoDuplicado(const QString &sql, const QString &documento, const QString &valor,
                                  const QString &colunaId, int id)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(documento, valor);
    consulta.Vincular(colunaId, id);
    consulta.Executar();
    if (!consulta.Proximo())
        return QString();
    return PessoasTextoDuplicado(consulta.Valor(0), consulta.Valor(1));
}

QString PessoasTexto(const QVariant &valor)
{
    return ValorNulo(valor) ? QString() : TextoDoCampo(valor);
}

int PessoasInteiro(const QVariant &valor, int padrao)
{
    return ValorNulo(valor) ? padrao : valor.toInt();
}

QDate PessoasData(const QVariant &valor)
{
    // The value is read as date and time and only the date part is kept.
    return ValorNulo(valor) ? QDate() : valor.toDateTime().date();
}

QVariant PessoasDataOuNulo(const QDate &data)
{
    // A valid date is bound as midnight of that day; the null carries the same QDateTime type, so
    // the parameter's type does not depend on the value.
    return data.isValid() ? QVariant(QDateTime(data, QTime(0, 0))) : QVariant(QMetaType::fromType<QDateTime>());
}

QVariant PessoasInteiroOuNulo(int valor, int nenhum)
{
    // With nenhum = -1, -1 becomes null while 0 is bound as 0; PessoasPositivoOuNulo would turn
    // both into null.
    return valor == nenhum ? QVariant(QMetaType::fromType<int>()) : QVariant(valor);
}

QVariant PessoasPositivoOuNulo(int valor)
{
    return valor > 0 ? QVariant(valor) : QVariant(QMetaType::fromType<int>());
}

QString PessoasDataStr(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

bool PessoasMesmoValor(const QVariant &a, const QVariant &b)
{
    const bool vazioA = ValorNulo(a) || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool vazioB = ValorNulo(b) || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    // Null against "" is equal, but null against 0 differs, because only one side is empty.
    if (vazioA || vazioB)
        return vazioA == vazioB;
    return a.toString() == b.toString();
}

QString PessoasAlteradoPorOutro()
{
    return QStringLiteral("O registro foi alterado por outro usuário. Feche-o e abra-o novamente para ver os dados atuais.");
}

QString PessoasConferirGuardado(const QString &tabela, const QStringList &colunas, const QString &colunaChave,
                                int chave, const QVariantList &carregados)
{
    const std::optional<QVariantList> guardados = TravarLinha(AliasPadrao, tabela, colunas, {{colunaChave, chave}});
    if (!guardados)
        return QStringLiteral("O registro foi excluído por outro usuário.");
    // Values are matched by position, so carregados must follow the order of colunas. For a list
    // that is too short value(i) gives an invalid variant instead of reading past the end.
    for (int i = 0; i < colunas.size(); ++i) {
        if (!PessoasMesmoValor(guardados->at(i), carregados.value(i)))
            return PessoasAlteradoPorOutro();
    }
    return QString();
}

void PessoasAtualizarSolicitanteSepultamentos(const QVariant &idSolicitante, const QString &nome, const QDate &data)
{
    if (!ExisteTabela(AliasPadrao, QStringLiteral("DAV_SEPULTAMENTOS_M"))
        || !ExisteTabela(AliasPadrao, QStringLiteral("DAV_SEPULTAMENTOS")))
        return;
    // The old names must be read before the update at the end overwrites them, since each memory
    // row stores the previous SOLICITANTE.
    TConsulta sepultamentos(AliasPadrao);
    sepultamentos.Preparar(QStringLiteral("select ID_SEPULTAMENTO, SOLICITANTE from DAV_SEPULTAMENTOS "
                                          "where ID_SOLICITANTE = :ID"));
    sepultamentos.Vincular(QStringLiteral("ID"), idSolicitante);
    sepultamentos.Executar();
    TConsulta memoria(AliasPadrao);
    memoria.Preparar(QStringLiteral("insert into DAV_SEPULTAMENTOS_M (CAMPO_CHAVE, CAMPO, DATA, USUARIO, "
                                    "CONTEUDO_MODIFICADO, VALOR_ATUAL) values (:CHAVE, 'SOLICITANTE', :DATA, "
                                    ":USUARIO, :ANTERIOR, :ATUAL)"));
    bool algum = false;
    // The insert is prepared once and bound again for each burial; a row is written even when the
    // stored name already equals nome.
    while (sepultamentos.Proximo()) {
        algum = true;
        memoria.Vincular(QStringLiteral("CHAVE"), sepultamentos.Valor(0));
        memoria.Vincular(QStringLiteral("DATA"), QDateTime(data, QTime(0, 0)));
        memoria.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
        memoria.Vincular(QStringLiteral("ANTERIOR"), sepultamentos.Valor(1).toString());
        memoria.Vincular(QStringLiteral("ATUAL"), nome);
        memoria.Executar();
    }
    if (!algum)
        return;
    TConsulta atualiza(AliasPadrao);
    atualiza.Preparar(QStringLiteral("update DAV_SEPULTAMENTOS set SOLICITANTE = :NOME where ID_SOLICITANTE = :ID"));
    atualiza.Vincular(QStringLiteral("NOME"), nome);
    atualiza.Vincular(QStringLiteral("ID"), idSolicitante);
    atualiza.Executar();
}
