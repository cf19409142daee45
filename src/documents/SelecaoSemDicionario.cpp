/*
 * Turns the stored field list of one table and module into the columns of a data set, then reopens
 * that set with the clerk's conditions. The constructor reads the list and runs the lookups, so
 * the other methods work from FCampos and FLookups in memory. Montar has to run before Filtrar on
 * the same data set: Filtrar swaps the statement and relies on the fields, key and connection that
 * Montar set.
 */
#include "SelecaoSemDicionario.h"

#include "Banco.h"
#include "ConjuntoDados.h"
#include "ExecutorSQL.h"
#include "ValoresExibidos.h"

#include <QMetaType>
#include <QVariant>

namespace {

// Expects the single upper-case letter LerCampos leaves. Text is the fallback, so "C", "L", "M",
// an empty type and an unknown letter give a string column.
QMetaType::Type ssd_TipoCampo(const QString &tipo)
{
    if (tipo == QLatin1String("D"))
        return QMetaType::QDateTime;
    if (tipo == QLatin1String("F") || tipo == QLatin1String("R"))
        return QMetaType::Double;
    if (tipo == QLatin1String("N"))
        return QMetaType::LongLong;
    return QMetaType::QString;
}

} // namespace

// A table name cannot be bound, and FTabela goes into the statement text later, so a name that is
// not a plain identifier throws here, before any query.
TSelecaoSemDicionario::TSelecaoSemDicionario(const QString &conexao, const QString &tabela, const QString &modulo)
    : FConexao(conexao), FTabela(NomeDoDicionario(tabela).toUpper()), FModulo(modulo)
{
    LerCampos();
}

TSelecaoSemDicionario::~TSelecaoSemDicionario() = default;

void TSelecaoSemDicionario::LerCampos()
{
    TConsulta consulta(FConexao);
    consulta.Preparar(QStringLiteral("select CAMPO, DESCRICAO, TIPO, PARAMETROS from UVE_GERADOR_DOCUMENTOS "
                                     "where upper(TABELA) = :TABELA and MODULO = :MODULO order by CAMPO"));
    consulta.Vincular(QStringLiteral("TABELA"), FTabela);
    consulta.Vincular(QStringLiteral("MODULO"), FModulo);
    consulta.Executar();
    while (consulta.Proximo()) {
        TCampoGerador campo;
        // Upper case lets Montar find CampoChave by exact comparison and Lookup find its entry. An
        // invalid name throws and ends the construction.
        campo.Campo = NomeDoDicionario(consulta.Valor(0).toString()).toUpper();
        campo.Descricao = consulta.Valor(1).toString().trimmed();
        campo.Tipo = consulta.Valor(2).toString().trimmed().toUpper().left(1);
        campo.Parametros = consulta.Valor(3).toString().trimmed();
        FCampos.append(campo);
    }
    // The lookups are stored statements: they run read-only, every one on
    // the same transaction, once for the window's life.
    TExecutorSQL leitor(FConexao, TModoSQL::SomenteLeitura);
    leitor.ManterLeituras(true);
    for (const TCampoGerador &campo : std::as_const(FCampos)) {
        if (campo.Parametros.isEmpty())
            continue;
        const TResultadoSQL resultado = leitor.Executar(campo.Parametros);
        QHash<QString, QString> valores;
        for (const QVariantList &linha : resultado.Linhas) {
            // Rows with fewer than two columns are skipped, and a repeated code keeps its last
            // text.
            if (linha.size() >= 2)
                valores.insert(linha.at(0).toString().trimmed(), linha.at(1).toString().trimmed());
        }
        // Stored even when the lookup gave no rows: the entry's presence is what makes Montar hide
        // the stored column.
        FLookups.insert(campo.Campo, valores);
    }
}

QString TSelecaoSemDicionario::Descricao(const QString &campo) const
{
    for (const TCampoGerador &c : FCampos) {
        if (c.Campo.compare(campo.trimmed(), Qt::CaseInsensitive) == 0)
            return c.Descricao;
    }
    return QString();
}

void TSelecaoSemDicionario::Montar(TConjuntoDados &dados)
{
    dados.Fechar();
    dados.RemoverCampos();
    dados.DefinirConexao(FConexao);
    bool temChave = false;
    for (const TCampoGerador &campo : std::as_const(FCampos))
        temChave = temChave || campo.Campo == CampoChave;
    // The key is added, hidden, when the list does not name it; adding it regardless would define
    // the column twice.
    if (!temChave)
        dados.AdicionarCampo(NovoCampo(CampoChave, QMetaType::LongLong, CampoChave, false));
    for (const TCampoGerador &campo : std::as_const(FCampos)) {
        const bool comLookup = FLookups.contains(campo.Campo);
        dados.AdicionarCampo(NovoCampo(campo.Campo, ssd_TipoCampo(campo.Tipo), campo.Descricao, !comLookup));
        if (!comLookup)
            continue;
        TCampo texto = NovoCampo(QStringLiteral("V_") + campo.Campo, QMetaType::QString, campo.Descricao);
        const QHash<QString, QString> valores = FLookups.value(campo.Campo);
        const QString nome = campo.Campo;
        // Captures copies, so the data set can still calculate after this object is gone. A code
        // the lookup lacks gives an empty text.
        texto.Calculo = [valores, nome](const TConjuntoDados &linha) -> QVariant {
            const QVariant valor = linha.Valor(nome);
            if (valor.isNull())
                return QVariant();
            return valores.value(valor.toString().trimmed());
        };
        dados.AdicionarCampo(texto);
    }
    dados.DefinirCamposChave(CampoChave);
    dados.DefinirSQL(QStringLiteral("select * from %1 A where (0=0) and (0=1)").arg(FTabela));
    dados.Abrir();
}

void TSelecaoSemDicionario::Filtrar(TConjuntoDados &dados, const QString &condicao)
{
    dados.Fechar();
    const QString filtro = condicao.trimmed().isEmpty() ? QStringLiteral("0=0") : condicao.trimmed();
    // The parentheses keep a condition such as "X=1 or Y=2" whole after the "and". Both arguments
    // are replaced in one pass, so a "%1" inside the condition stays as written.
    dados.DefinirSQL(QStringLiteral("select * from %1 A where (0=0) and (%2)").arg(FTabela, filtro));
    dados.Abrir();
}
