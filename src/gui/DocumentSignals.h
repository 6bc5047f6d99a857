// The Qt face of a document's notifications: each call of the model's
// listener becomes a signal, so windows connect to what they show instead of
// being called by the window that made the change.
#pragma once

#include <QObject>

#include "view/DocumentListener.h"

namespace curvix {

class DocumentSignals final : public QObject, public DocumentListener {
  Q_OBJECT

 public:
  explicit DocumentSignals(QObject* parent = nullptr) : QObject(parent) {}

  void GraphAdded(int32_t index) override { emit graphAdded(index); }
  void GraphChanged(int32_t index, bool picture) override { emit graphChanged(index, picture); }
  void GraphDeleted(int32_t index) override { emit graphDeleted(index); }
  void SamplesChanged() override { emit samplesChanged(); }
  void VariableAdded(int32_t index, bool resampled) override { emit variableAdded(index, resampled); }
  void VariableChanged(int32_t index, bool resampled) override { emit variableChanged(index, resampled); }
  void VariableDeleted(int32_t index) override { emit variableDeleted(index); }
  void AppearanceChanged() override { emit appearanceChanged(); }
  void ViewChanged() override { emit viewChanged(); }
  void FileStateChanged() override { emit fileStateChanged(); }
  void ContentReplaced() override { emit contentReplaced(); }
  void HistoryChanged() override { emit historyChanged(); }

 signals:
  void graphAdded(int index);
  void graphChanged(int index, bool picture);
  void graphDeleted(int index);
  void samplesChanged();
  void variableAdded(int index, bool resampled);
  void variableChanged(int index, bool resampled);
  void variableDeleted(int index);
  void appearanceChanged();
  void viewChanged();
  void fileStateChanged();
  void contentReplaced();
  void historyChanged();
};

}  // namespace curvix
